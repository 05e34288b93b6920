#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ControlTable.h"
#include "document/EditorDocument.h"
#include "document/EditorSettings.h"
#include "editing/NumberEntries.h"
#include "WindowMessages.h"

struct JournalFinding;
class QAction;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class BannerWidget;

// The editor's main window: every command of the tool runs here.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder is where the program runs from; tests hand in a folder of their own.
    explicit frmMain(const QString& programFolder, QWidget* parent = nullptr);

    // The state of the run, as the document holds it.
    QString romFileName() const { return QString::fromStdString(document_.ShownName()); }
    const std::string& gameCode() const { return document_.GameCode(); }
    qint16 selectedEntry() const { return static_cast<qint16>(document_.Creature()); }
    QString settingsFileName() const { return QString::fromStdString(settings_.LanguageFile()); }
    qint16 languageFlag() const { return static_cast<qint16>(settings_.LanguageFlag()); }

    // Opens path as if the user had chosen it in the open dialog: a file named on the command
    // line, or dropped on the window. nativePath: the name as the system spells it, where
    // the shown one cannot (a Linux name that is not UTF-8); empty: the shown one's.
    void OpenChosenFile(const QString& path, const std::string& nativePath = {});

public slots:
    void mnuFileOpen_Click();
    void Open1_Click();
    void List1_Click();
    void mnuFileSave_Click();
    void Save_Click();
    void engLan_Click();
    void FrLan_Click();
    void mnuHelpmnuread_Click();
    void mnuHelpAbout_Click();
    void mnuFileExit_Click();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void Form_Load();
    void ApplySavedLanguage();
    void SelectLanguage(InterfaceLanguage language);
    InterfaceLanguage ShownLanguage() const;

    void SetEditingEnabled(bool enabled);
    // Says why an image opened is not edited, or asks about a doubtful one; true: edit it.
    bool TakeOpened(const EditorDocument::Opened& opened, const QString& chosen);
    void ShowOpenedImage(const CreatureCatalog& catalog, const QString& chosen);
    void ShowGameTitle(const SupportedGame& game);
    void ShowTablesFound(const QString& chosen, const TableLocation& found);
    void EnterNoRomState();
    void ClearNumberLists();
    // Reads the selected creature's numbers and shows them; quiet: the window following a
    // change on disk, which shows only numbers it could read and tells only what an
    // interrupted write's journal calls for.
    void ReadSelectedCreature(bool quiet);
    // Selects the stored number in its list; said: where to add what it calls for (nullptr:
    // quiet), problem: the first failure of the system among them, for the message's title.
    void ShowStoredNumber(QListWidget* numbers, const EntryRead& stored, const QLabel* heading, QStringList* said,
                          FileProblem& problem);
    QString ShownCreature() const;
    // Before the creature shown is left (another creature, Open, a drop, Exit, the close box):
    // with choices of the user's, asks whether to save them first. False: stay.
    bool MayLeaveCreature();
    // Saves the numbers chosen for the creature shown; true when they were written.
    bool SaveShownCreature();
    bool SaveIntoCopy(const FileProblem& noJournalPlace);
    bool ShowSaveOutcome(const SaveOutcome& outcome, const QString& target);
    void ShowImageRefusedForSave(const CommandImage& image, const QString& file, const QString& creature,
                                 const QString& target);
    void ShowChangedSinceOpened(std::int64_t fileSize, const QString& file);
    // After a Save, once: the numbers the creature now shares and the regional order table out
    // of step with the lists, and the offer to bring the table in step.
    void TellWhatTheGameSees(const WriteStanding& standing);
    QString OrderRefusalText(const OrderCheck& check) const;
    QString CreaturesText(const std::vector<int>& creatures, int besides = -1) const;
    void FollowRomFile(const QString& path);
    void RomFileChanged();
    void ShowJournalFindings(const std::vector<JournalFinding>& findings);
    QString Say(const WindowMessage& message) const;
    QString Reason(const FileProblem& problem) const;
    void ShowFileProblem(const QString& text, const FileProblem& problem);

    const QString programFolder_;
    QFileSystemWatcher* romWatcher_ = nullptr;
    EditorDocument document_;  // the state and rules of the window: it shows what they decide
    EditorSettings settings_;

    BannerWidget* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* RomName = nullptr;
    QPushButton* Open1 = nullptr;
    QPushButton* Save = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpmnuread = nullptr;
    QMenu* mnuHelpMnuLan = nullptr;
    QAction* engLan = nullptr;
    QAction* FrLan = nullptr;
    QAction* mnuHelpAbout = nullptr;
};
