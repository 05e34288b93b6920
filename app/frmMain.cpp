#include "frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>

#include "Artwork.h"
#include "BannerWidget.h"
#include "ControlTable.h"
#include "editing/CreatureCatalog.h"
#include "text/CreatureName.h"
#include "editing/CreatureRows.h"
#include "widgets/DesktopLauncher.h"
#include "writes/ImageFile.h"
#include "LayoutScale.h"
#include "widgets/ListBox.h"
#include "widgets/ListClick.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalUi.h"
#include "editing/NumberEntries.h"
#include "widgets/ProgramFolder.h"
#include "QtTexts.h"
#include "editing/SaveCreature.h"
#include "rom/SupportedGames.h"
#include "widgets/SystemColours.h"
#include "widgets/TypeToFind.h"
#include "editing/TypedSearch.h"
#include "WindowMessages.h"
#include "widgets/clsCommonDialog.h"
#include "frmAbout.h"

namespace {

const QString kSettingsFileName = QStringLiteral("qvsettings.ini");
// Beside the one-byte settings file, whose format stays as it is: what the user's last
// session leaves for the next (the folder the open dialog starts in).
const QString kConfigurationFileName = QStringLiteral("zindle-zodad-editor.ini");

// A creature list item as wide as a ten-letter name, for sizing the layout.
const QString kWideCreatureItem = QStringLiteral("00A. Mabcdefghi");

// The frame's caption in the title bar colour; the controls inside keep the default text colour.
void ColourFrameCaption(QGroupBox* frame, const QColor& colour)
{
    const QColor defaultText = frame->palette().color(QPalette::WindowText);
    QPalette framePalette = frame->palette();
    framePalette.setColor(QPalette::WindowText, colour);
    frame->setPalette(framePalette);
    for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QPalette childPalette = child->palette();
        childPalette.setColor(QPalette::WindowText, defaultText);
        child->setPalette(childPalette);
    }
}

QString GameTitle(const SupportedGame& game)
{
    return QString::fromUtf8(game.title.data(), static_cast<qsizetype>(game.title.size()));
}

// A number list's heading as the messages name it: its caption without the colon.
QString TableCaption(const QLabel* heading)
{
    QString caption = heading->text();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

// The one .gba file of a drop, as the open dialog would let the user choose it, or the empty text.
QString DroppedRom(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("gba"), Qt::CaseInsensitive) == 0 ? path : QString();
}

QString ShownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

frmMain::frmMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramTitle());
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    CreateControls();
    const LayoutScale scale(font(), FitsOf(this, MainWindowControls(), {{"List1", kWideCreatureItem}}));
    PlaceControls(this, MainWindowControls(), scale);
    ConnectHandlers();
    SetEditingEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);

    romWatcher_ = new QFileSystemWatcher(this);
    connect(romWatcher_, &QFileSystemWatcher::fileChanged, this, &frmMain::RomFileChanged);
    connect(romWatcher_, &QFileSystemWatcher::directoryChanged, this, &frmMain::RomFileChanged);

    Form_Load();
}

void frmMain::CreateControls()
{
    BuildControls(this, MainWindowControls());
    Picture1 = ControlOf<BannerWidget>(this, "Picture1");
    Frame1 = ControlOf<QGroupBox>(this, "Frame1");
    Frame2 = ControlOf<QGroupBox>(this, "Frame2");
    Frame3 = ControlOf<QGroupBox>(this, "Frame3");
    Frame4 = ControlOf<QGroupBox>(this, "Frame4");
    Label1 = ControlOf<QLabel>(this, "Label1");
    Label2 = ControlOf<QLabel>(this, "Label2");
    Label3 = ControlOf<QLabel>(this, "Label3");
    RomName = ControlOf<QLabel>(this, "RomName");
    RomName->setWordWrap(true);
    Open1 = ControlOf<QPushButton>(this, "Open1");
    Save = ControlOf<QPushButton>(this, "Save");

    // Typing finds a creature by its number or by its name, whatever the case and accents.
    auto* creatures = ControlOf<TypeToFindList>(this, "List1");
    creatures->SetFinder([this](const QString& typed, int current) {
        return CreatureTyped(document_.Names(), typed.toStdString(), current);
    });
    List1 = creatures;
    // Digits typed in a number list select exactly that number.
    for (QListWidget** numbers : {&List2, &List3}) {
        auto* list = ControlOf<TypeToFindList>(this, numbers == &List2 ? "List2" : "List3");
        list->SetFinder([](const QString& typed, int) { return NumberTyped(typed.toStdString(), kLargestNumber); });
        *numbers = list;
    }

    mnuFile = ControlOf<QMenu>(this, "mnuFile");
    mnuFileOpen = ControlOf<QAction>(this, "mnuFileOpen");
    mnuFileSave = ControlOf<QAction>(this, "mnuFileSave");
    mnuFileExit = ControlOf<QAction>(this, "mnuFileExit");
    mnuHelp = ControlOf<QMenu>(this, "mnuHelp");
    mnuHelpmnuread = ControlOf<QAction>(this, "mnuHelpmnuread");
    mnuHelpMnuLan = ControlOf<QMenu>(this, "mnuHelpMnuLan");
    engLan = ControlOf<QAction>(this, "engLan");
    FrLan = ControlOf<QAction>(this, "FrLan");
    mnuHelpAbout = ControlOf<QAction>(this, "mnuHelpAbout");
    for (QAction* language : {engLan, FrLan})
        language->setCheckable(true);

    // Neither button is the default, yet Enter presses the one that has the focus, as Space
    // does: outside a dialog, an auto-default button never becomes the default.
    for (QPushButton* button : {Open1, Save}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    for (QGroupBox* frame : {Frame1, Frame3, Frame4})
        ColourFrameCaption(frame, ActiveTitleBarColour());

    // Only the buttons and the lists take the focus, in the order of their tab positions.
    setTabOrder(Open1, Save);
    setTabOrder(Save, List1);
    setTabOrder(List1, List2);
    setTabOrder(List2, List3);

    Open1->setFocus();
}

void frmMain::ConnectHandlers()
{
    connect(Open1, &QPushButton::clicked, this, &frmMain::Open1_Click);
    connect(Save, &QPushButton::clicked, this, &frmMain::Save_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(mnuHelpmnuread, &QAction::triggered, this, &frmMain::mnuHelpmnuread_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(engLan, &QAction::triggered, this, &frmMain::engLan_Click);
    connect(FrLan, &QAction::triggered, this, &frmMain::FrLan_Click);

    // The program's own changes to the lists run with their signals blocked, so these
    // handlers see only what the user selects, with the mouse or the keyboard.
    new ListClick(List1, [this] { List1_Click(); });
    for (auto [list, table] : {std::pair{List2, NumberTable::List2}, std::pair{List3, NumberTable::List3}})
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, list = list, table = table] { document_.Choose(table, ListIndex(list)); });
}

void frmMain::Form_Load()
{
    QStringList numbers;
    numbers.reserve(kLargestNumber + 1);
    for (int k = 0; k <= int{kLargestNumber}; ++k)
        numbers << QString::number(k);
    for (QListWidget* list : {List2, List3}) {
        const QSignalBlocker quiet(list);
        list->addItems(numbers);
        SetListIndex(list, -1);
    }

    ApplySavedLanguage();
}

void frmMain::ApplySavedLanguage()
{
    const QDir folder(SettingsFolder(programFolder_));
    settings_ = EditorSettings(QDir::toNativeSeparators(folder.filePath(kSettingsFileName)).toStdString(),
                               QDir::toNativeSeparators(folder.filePath(kConfigurationFileName)).toStdString());
    const SavedLanguage saved = settings_.LoadLanguage();
    UseQtTexts(ShownLanguage());
    if (saved.problem) {
        // Start in English as created, with no entry marked, and say which file failed and why.
        ShowFileProblem(Say(Message::kCannotReadSettings).arg(settingsFileName(), Reason(saved.problem)), saved.problem);
        return;
    }
    // Another byte leaves the window as created, with no entry marked.
    if (!saved.language)
        return;
    (*saved.language == InterfaceLanguage::French ? FrLan : engLan)->setChecked(true);
    ApplyCaptions(this, MainWindowControls(), MainWindowCaptionOrder(), *saved.language);
}

void frmMain::SelectLanguage(InterfaceLanguage language)
{
    const bool french = language == InterfaceLanguage::French;
    engLan->setChecked(!french);
    FrLan->setChecked(french);
    UseQtTexts(language);
    ApplyCaptions(this, MainWindowControls(), MainWindowCaptionOrder(), language);
    const FileProblem problem = settings_.ChangeLanguage(language);
    if (const SupportedGame* game = document_.Game())
        ShowGameTitle(*game);
    if (problem)
        ShowFileProblem(Say(Message::kCannotWriteSettings).arg(settingsFileName(), Reason(problem)), problem);
}

// The language the settings hold: English until another is chosen or read.
InterfaceLanguage frmMain::ShownLanguage() const
{
    return settings_.Language();
}

void frmMain::engLan_Click()
{
    SelectLanguage(InterfaceLanguage::English);
}

void frmMain::FrLan_Click()
{
    SelectLanguage(InterfaceLanguage::French);
}

void frmMain::SetEditingEnabled(bool enabled)
{
    Save->setEnabled(enabled);
    List1->setEnabled(enabled);
    List2->setEnabled(enabled);
    List3->setEnabled(enabled);
    mnuFileSave->setEnabled(enabled);
}

void frmMain::EnterNoRomState()
{
    SetEditingEnabled(false);
    {
        const QSignalBlocker quiet(List1);
        List1->clear();
    }
    ClearNumberLists();
    RomName->clear();
}

// Numbers are shown only for a creature shown: none selected once another image is opened.
void frmMain::ClearNumberLists()
{
    for (QListWidget* numbers : {List2, List3}) {
        const QSignalBlocker quiet(numbers);
        SetListIndex(numbers, -1);
    }
}

void frmMain::Open1_Click()
{
    mnuFileOpen_Click();
}

void frmMain::mnuFileOpen_Click()
{
    if (!MayLeaveCreature())
        return;
    // As the system's own dialog does when no folder is handed over: the last ROM's folder.
    const QString lastFolder = QString::fromStdString(settings_.LastFolder());
    clsCommonDialog dialog;
    const QString chosen = dialog.ShowOpen(this, QStringLiteral("Open Tavrel GBA ROM..."),
                                           QFileInfo(lastFolder).isDir() ? lastFolder : QString(),
                                           QStringLiteral("GBA ROMs (*.gba)|*.gba"), clsCommonDialog::kDefaultFlags);
    if (chosen.isEmpty())
        return;
    OpenChosenFile(chosen);
}

void frmMain::OpenChosenFile(const QString& chosen, const std::string& nativePath)
{
    FollowRomFile(QString());
    const EditorDocument::Opened opened
        = document_.Open(nativePath.empty() ? chosen.toStdString() : nativePath, chosen.toStdString());
    ShowJournalFindings(opened.findings);
    if (!TakeOpened(opened, chosen)) {
        EnterNoRomState();
        return;
    }
    ShowOpenedImage(opened.catalog, chosen);
}

bool frmMain::TakeOpened(const EditorDocument::Opened& opened, const QString& chosen)
{
    const RomNameTable& table = opened.catalog.table;
    switch (opened.status) {
    case EditorDocument::Opened::Status::Loaded:
        return true;
    case EditorDocument::Opened::Status::Unsupported:
        ShowMessageBox(this, QStringLiteral("Unsupported ROM! Check the ReadMe!"));
        return false;
    case EditorDocument::Opened::Status::SpeciesRecords:
        ShowMessageBox(this, Say(Message::kSpeciesRecords).arg(ShownPath(chosen)));
        return false;
    case EditorDocument::Opened::Status::NotFoundThroughCode: {
        const TableLocation& found = table.located;
        const WindowMessage& missing = found.blocks.empty() && !found.namesThroughPointers ? Message::kNeitherCodeNorNamePointers
                                              : found.blocks.empty()                                ? Message::kNoLookupCode
                                                                                                    : Message::kNoNamePointers;
        ShowMessageBox(this, Say(Message::kOnlyThroughCode).arg(ShownPath(chosen), GameTitle(*table.game)) + QLatin1Char(' ') + Say(missing));
        return false;
    }
    case EditorDocument::Opened::Status::CannotRead:
        // Nothing of the file is known, so no command may take it for a loaded game.
        ShowMessageBox(this, Say(Message::kCannotOpen).arg(ShownPath(chosen), Reason(opened.problem)));
        return false;
    case EditorDocument::Opened::Status::TooShort:
        ShowMessageBox(this, Say(Message::kTooShort)
                                 .arg(ShownPath(chosen), ByteCount(table.fileSize, ShownLanguage()), GameTitle(*table.game),
                                      ByteCount(TablesEnd(table.located.used), ShownLanguage())));
        return false;
    case EditorDocument::Opened::Status::Doubtful:
        break;
    }
    if (opened.doubt == CatalogDoubt::Lists) {
        if (!AskYesNo(this, Say(Message::kListsLookWrong).arg(ShownPath(chosen), GameTitle(*table.game)))) {
            document_.Close();
            return false;
        }
        document_.Accept();
        return true;
    }
    QString doubt = Say(opened.laterRevision ? Message::kLaterRevision : Message::kNamesLookWrong)
                        .arg(opened.catalog.check.entriesLikeNames)
                        .arg(opened.catalog.check.entries)
                        .arg(ShownPath(chosen), GameTitle(*table.game));
    if (opened.laterRevision)
        doubt = doubt.arg(table.version);
    if (!AskYesNo(this, doubt)) {
        document_.Close();
        return false;
    }
    document_.Accept();
    return true;
}

void frmMain::ShowOpenedImage(const CreatureCatalog& catalog, const QString& chosen)
{
    SetEditingEnabled(true);
    FollowRomFile(chosen);
    // A folder that cannot be remembered only leaves the next dialog where the toolkit starts.
    settings_.RememberFolder(QFileInfo(chosen).absolutePath().toStdString());
    ShowGameTitle(*catalog.table.game);
    ShowTablesFound(chosen, catalog.table.located);
    QStringList items;
    items.reserve(static_cast<qsizetype>(catalog.names.size()));
    for (std::size_t i = 0; i < catalog.names.size(); ++i)
        items << QString::fromStdString(CreatureItemText(static_cast<int>(i), catalog.names[i]));
    const QSignalBlocker quiet(List1);
    List1->clear();
    List1->addItems(items);
    ClearNumberLists();
}

// Where the tables are, said once at open where it is not where the release table puts them, or
// where the game's code cannot be believed.
void frmMain::ShowTablesFound(const QString& chosen, const TableLocation& found)
{
    const auto hex = [](std::int64_t offset) { return QStringLiteral("0x") + QString::number(offset, 16).toUpper(); };
    if (found.WritesRefused()) {
        QStringList places;
        for (const std::int64_t block : found.blocks)
            places << hex(block);
        for (const CodeWord& word : found.doubtful)
            places << hex(word.at);
        ShowMessageBox(this, Say(Message::kTablesInDoubt).arg(ShownPath(chosen), places.join(QStringLiteral(", "))));
    } else if (found.numbers == TableLocation::Numbers::ThroughCode && found.kind != TableLocation::Kind::Release) {
        const TablePlaces& used = found.used;
        QString said = Say(found.kind == TableLocation::Kind::Hooked ? Message::kHookedExpansion : Message::kSeparateTablesExpansion)
                           .arg(ShownPath(chosen))
                           .arg(used.creatures)
                           .arg(hex(found.blocks.front()));
        if (used.list3Entries < used.creatures)
            said += QLatin1Char(' ') + Say(Message::kShortList3).arg(used.list3Entries).arg(QString::fromStdString(ItemNumberText(used.list3Entries)));
        ShowMessageBox(this, said);
    } else if (found.numbers == TableLocation::Numbers::ThroughCode && found.Moved() && !found.layoutOf) {
        ShowMessageBox(this, Say(Message::kTablesMoved).arg(ShownPath(chosen), hex(found.blocks.front())));
    }
}

// The title the tables give; a later revision shows which one after it, in the window's language.
void frmMain::ShowGameTitle(const SupportedGame& game)
{
    RomName->setText(game.version == 0 ? GameTitle(game) : Say(Message::kRevisionTitle).arg(GameTitle(game)).arg(game.version));
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedRom(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event)
{
    const QString dropped = DroppedRom(event->mimeData());
    if (dropped.isEmpty())
        return;
    event->acceptProposedAction();
    if (MayLeaveCreature())
        OpenChosenFile(dropped);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (MayLeaveCreature())
        event->accept();
    else
        event->ignore();
}

void frmMain::List1_Click()
{
    // The selection has already moved: the creature left is still the document's.
    if (!MayLeaveCreature()) {
        const QSignalBlocker quiet(List1);
        SetListIndex(List1, document_.Creature());
        return;
    }
    if (ListIndex(List1) < 0) {
        // Deselected (Ctrl+click): no creature is shown, and its numbers with it.
        document_.Deselect();
        for (QListWidget* numbers : {List2, List3}) {
            const QSignalBlocker quiet(numbers);
            SetListIndex(numbers, -1);
        }
        return;
    }
    ReadSelectedCreature(false);
}

bool frmMain::MayLeaveCreature()
{
    if (document_.LeaveCreature() == EditorDocument::Leave::Go)
        return true;
    switch (AskYesNoCancel(this, Say(Message::kSaveChanges).arg(ShownCreature()))) {
    case ModalUi::Answer::Yes:
        return SaveShownCreature();
    case ModalUi::Answer::No:
        return true;
    case ModalUi::Answer::Cancel:
        break;
    }
    return false;
}

void frmMain::ReadSelectedCreature(bool quiet)
{
    if (!document_.Game() || ListIndex(List1) < 0)
        return;
    std::optional<EditorDocument::Shown> shown = quiet ? document_.Reread() : document_.Select(ListIndex(List1));
    if (!shown)
        return;
    ShowJournalFindings(shown->findings);
    if (shown->keepShown)
        return;
    // What the two numbers call for is told in one message: a file that cannot be opened once.
    QStringList said;
    FileProblem problem;
    ShowStoredNumber(List2, shown->stored.list2, Label1, quiet || shown->unopened ? nullptr : &said, problem);
    ShowStoredNumber(List3, shown->stored.list3, Label2, quiet || shown->unopened ? nullptr : &said, problem);
    // Past the end of an expansion's ????? list a creature has no entry to choose.
    List3->setEnabled(!shown->stored.list3.absent);
    // Both unreadable for one reason (an image cut, a file that cannot be opened): one sentence.
    const bool oneReason = shown->stored.list2.problem && shown->stored.list2.problem == shown->stored.list3.problem;
    if ((shown->unopened || oneReason) && !quiet) {
        said.clear();
        problem = shown->stored.list2.problem;
        said << Say(Message::kCannotReadNumbers).arg(ShownCreature(), ShownPath(romFileName()), Reason(problem));
    }
    if (!said.isEmpty())
        ShowFileProblem(said.join(QLatin1Char('\n')), problem);
}

void frmMain::ShowStoredNumber(QListWidget* numbers, const EntryRead& stored, const QLabel* heading, QStringList* said,
                               FileProblem& problem)
{
    const std::optional<int> shown = stored.problem ? std::nullopt : stored.absent ? -1 : ShownListIndex(stored.value);
    {
        const QSignalBlocker silent(numbers);
        SetListIndex(numbers, shown.value_or(-1));
    }
    if (!said)
        return;
    if (stored.problem) {
        if (!problem)
            problem = stored.problem;
        *said << Say(Message::kCannotReadNumber)
                     .arg(TableCaption(heading), ShownCreature(), ShownPath(romFileName()), Reason(stored.problem));
    } else if (!shown) {
        // An entry the list cannot show stays as it is unless the user selects a number there.
        // Written as the companion writes every stored value: unsigned, in decimal.
        const QString kept = Say(Message::kKeptUnlessChosen);
        said->removeAll(kept);
        *said << Say(Message::kCannotShow).arg(TableCaption(heading), ShownCreature()).arg(stored.value) << kept;
    }
}

// The creature shown, as the messages name it: its number and its name.
QString frmMain::ShownCreature() const
{
    const int creature = document_.Creature();
    const std::vector<std::string>& names = document_.Names();
    const std::string name = creature >= 0 && static_cast<std::size_t>(creature) < names.size()
                                 ? names[static_cast<std::size_t>(creature)]
                                 : std::string();
    return QString::fromStdString(ItemNumberText(creature) + (name.empty() ? "" : " " + name));
}

// The window follows the open image: a change on disk shows in the selected creature's
// numbers, unless the user has chosen numbers of their own there. The file's own watch ends
// when it is deleted or replaced by a rename, and cannot be set on a name that is no UTF-8;
// the folder's watch sees those, and every write of this program's, whose journal comes and
// goes beside the image.
void frmMain::FollowRomFile(const QString& path)
{
    const QStringList watched = romWatcher_->files() + romWatcher_->directories();
    if (!watched.isEmpty())
        romWatcher_->removePaths(watched);
    if (path.isEmpty())
        return;
    romWatcher_->addPath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        romWatcher_->addPath(path);
}

void frmMain::RomFileChanged()
{
    // Watched anew: the name may hold another file now.
    FollowRomFile(romFileName());
    if (document_.Creature() >= 0 && ListIndex(List1) == document_.Creature())
        ReadSelectedCreature(true);
}

void frmMain::ShowJournalFindings(const std::vector<JournalFinding>& findings)
{
    const QString file = ShownPath(romFileName());
    for (const JournalFinding& finding : findings) {
        const QString journal = ShownPath(QString::fromStdString(finding.journal));
        const QString reason = Reason(finding.problem);
        switch (finding.kind) {
        case JournalFinding::Kind::RolledBack:
            ShowMessageBox(this, Say(Message::kWriteUndone).arg(file));
            break;
        case JournalFinding::Kind::RemovedTorn:
            ShowMessageBox(this, Say(Message::kJournalRemoved).arg(file, journal));
            break;
        case JournalFinding::Kind::Unmatched:
            if (finding.keptAs.empty())
                ShowMessageBox(this, Say(Message::kJournalUnmatched).arg(file, journal));
            else
                ShowMessageBox(this, Say(Message::kJournalKept).arg(file, journal, ShownPath(QString::fromStdString(finding.keptAs))));
            break;
        case JournalFinding::Kind::Untrusted:
            ShowMessageBox(this, Say(Message::kJournalUntrusted).arg(file, journal, QString::fromStdString(finding.owner)));
            break;
        case JournalFinding::Kind::Unreadable:
            ShowMessageBox(this, Say(Message::kJournalUnreadable).arg(file, journal, reason));
            break;
        case JournalFinding::Kind::OtherNames:
            ShowMessageBox(this, Say(Message::kOtherNames).arg(file));
            break;
        case JournalFinding::Kind::OtherNamesHere:
            ShowMessageBox(this, Say(Message::kOtherNamesHere).arg(file));
            break;
        case JournalFinding::Kind::Unlocked:
            ShowMessageBox(this, Say(Message::kUnlocked).arg(file, Reason(FileProblem::System(finding.problem.errorNumber))));
            break;
        case JournalFinding::Kind::Pending:
            ShowMessageBox(this, Say(Message::kJournalPending).arg(file, journal, reason));
            break;
        case JournalFinding::Kind::RollBackFailed:
            ShowMessageBox(this, Say(Message::kJournalStuck).arg(file, journal, reason));
            break;
        case JournalFinding::Kind::NotRemoved:
            ShowMessageBox(this, Say(finding.validJournal ? Message::kJournalStuck : Message::kJournalNotRemoved)
                                     .arg(file, journal, reason));
            break;
        }
    }
}

void frmMain::Save_Click()
{
    mnuFileSave_Click();
}

void frmMain::mnuFileSave_Click()
{
    SaveShownCreature();
}

bool frmMain::SaveShownCreature()
{
    if (!document_.Game())
        return false;
    if (document_.Creature() < 0) {
        ShowMessageBox(this, Say(Message::kSelectCreatureFirst));
        return false;
    }
    const SaveOutcome outcome = document_.Save();
    if (outcome.status == SaveOutcome::Status::WriteFailed && outcome.problem.kind == FileProblem::Kind::NoJournalPlace) {
        ShowJournalFindings(outcome.findings);
        return SaveIntoCopy(outcome.problem);
    }
    if (!ShowSaveOutcome(outcome, ShownPath(romFileName())))
        return false;
    TellWhatTheGameSees(outcome.standing);
    return true;
}

void frmMain::TellWhatTheGameSees(const WriteStanding& standing)
{
    const int creature = document_.Creature();
    QStringList said;
    for (const auto& [shared, list] : {std::pair{&standing.list2Shared, Message::kNationalRegionalNumber},
                                       std::pair{&standing.list3Shared, Message::kQuestionNumber}})
        for (const auto& [value, creatures] : shared->duplicates)
            said << Say(Message::kNowShares).arg(Say(list)).arg(value).arg(CreaturesText(creatures, creature));
    const OrderStanding order = OrderStandingOf(standing.order);
    if (order.places > 0)
        said << Say(order.places == 1 ? Message::kOrderOutOfStepOnce : Message::kOrderOutOfStep).arg(order.places);
    if (said.isEmpty())
        return;
    said.prepend(Say(Message::kSavedNumbers).arg(ShownCreature()));
    if (order.places <= 0) {
        ShowMessageBox(this, said.join(QLatin1Char(' ')));
        return;
    }
    if (order.refused) {
        said << Say(Message::kOrderCannotFollow).arg(OrderRefusalText(standing.order));
        ShowMessageBox(this, said.join(QLatin1Char(' ')));
        return;
    }
    said << Say(Message::kOfferOrder);
    if (!AskYesNo(this, said.join(QLatin1Char(' '))))
        return;
    const OrderOutcome outcome = document_.BringOrderInStep();
    if (outcome.status == WriteOutcome::Status::Written)
        return;
    const QString file = ShownPath(romFileName());
    if (outcome.status == WriteOutcome::Status::PlanRefused && outcome.refusal == OrderOutcome::Refusal::Refused)
        ShowMessageBox(this, Say(Message::kOrderNotWritten).arg(file, OrderRefusalText(outcome.check)));
    else if (outcome.status == WriteOutcome::Status::PlanRefused && outcome.refusal == OrderOutcome::Refusal::NotFound)
        ShowMessageBox(this, Say(Message::kOrderNotWritten).arg(file, Say(Message::kOrderTableNotFound)));
    else
        ShowFileProblem(Say(Message::kOrderNotWritten).arg(file, Reason(outcome.problem ? outcome.problem : outcome.image.problem)),
                        outcome.problem);
}

QString frmMain::OrderRefusalText(const OrderCheck& check) const
{
    QStringList reasons;
    if (!check.repeated.empty())
        reasons << Say(Message::kOrderRepeated).arg(CreaturesText(check.repeated));
    if (!check.outside.empty())
        reasons << Say(Message::kOrderOutside).arg(check.places).arg(CreaturesText(check.outside));
    if (!check.withoutNational.empty())
        reasons << Say(Message::kOrderWithoutNational).arg(CreaturesText(check.withoutNational));
    if (!check.sharedNational.empty())
        reasons << Say(Message::kOrderSharedNational).arg(CreaturesText(check.sharedNational));
    return reasons.join(QStringLiteral("; "));
}

// "019 NAME, 01A NAME", leaving out besides.
QString frmMain::CreaturesText(const std::vector<int>& creatures, int besides) const
{
    const std::vector<std::string>& names = document_.Names();
    QStringList shown;
    for (const int creature : creatures)
        if (creature != besides)
            shown << QString::fromStdString(ItemNumberText(creature)
                                            + (static_cast<std::size_t>(creature) < names.size()
                                                   ? " " + names[static_cast<std::size_t>(creature)]
                                                   : std::string()));
    return shown.join(QStringLiteral(", "));
}

// Where the image's folder cannot take the journal, the changes may still go into a new copy
// of the image in a folder of the user's choice, as the companion's -o writes one.
bool frmMain::SaveIntoCopy(const FileProblem& noJournalPlace)
{
    const QString image = ShownPath(romFileName());
    const QFileInfo shown(romFileName());
    if (!AskYesNo(this, Say(Message::kSaveIntoCopy)
                            .arg(image, Reason(FileProblem::System(noJournalPlace.errorNumber)), ShownCreature())))
        return false;
    OpenFileRequest request;
    request.owner = this;
    request.title = Say(Message::kSaveCopyTitle);
    request.initialPath = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(shown.fileName());
    request.nameFilters = clsCommonDialog::QtNameFilters(QStringLiteral("GBA ROMs (*.gba)|*.gba"));
    const QString copy = CurrentModalUi().ChooseFileToSave(request);
    if (copy.isEmpty())
        return false;
    const SaveOutcome saved = document_.SaveIntoCopy(copy.toStdString(), copy.toStdString());
    if (!ShowSaveOutcome(saved, ShownPath(copy)))
        return false;
    // The copy is the image shown from now on.
    FollowRomFile(copy);
    settings_.RememberFolder(QFileInfo(copy).absolutePath().toStdString());
    return true;
}

// What a save's outcome calls for; target: the file written (the image, or its new copy).
bool frmMain::ShowSaveOutcome(const SaveOutcome& outcome, const QString& target)
{
    ShowJournalFindings(outcome.findings);
    const QString file = ShownPath(romFileName());
    const QString creature = ShownCreature();
    switch (outcome.status) {
    case SaveOutcome::Status::Written:
        return true;
    case SaveOutcome::Status::DryRun:  // the window never asks for one
        return false;
    case SaveOutcome::Status::OutputIsInput:
        ShowMessageBox(this, Say(Message::kCopyIsTheImage).arg(target));
        return false;
    case SaveOutcome::Status::OutputIsProtocolFile:
        ShowMessageBox(this, Say(Message::kCopyIsProtocolFile).arg(target));
        return false;
    case SaveOutcome::Status::ImageRefused:
        ShowImageRefusedForSave(outcome.image, file, creature, target);
        return false;
    case SaveOutcome::Status::Doubtful:  // only tables in doubt: the user agreed to doubtful names
        ShowMessageBox(this, Say(Message::kSaveTablesInDoubt).arg(creature, file));
        return false;
    case SaveOutcome::Status::PlanRefused:
        if (outcome.refusal == SaveOutcome::Refusal::ChangedElsewhere) {
            FileProblem unsaid;
            ShowStoredNumber(List2, outcome.stored.list2, Label1, nullptr, unsaid);
            ShowStoredNumber(List3, outcome.stored.list3, Label2, nullptr, unsaid);
            ShowMessageBox(this, Say(Message::kChangedElsewhere).arg(creature, file));
        } else if (outcome.image.catalog.table.game == document_.Game()) {
            // The same game, whole: only where its code says the tables are has changed.
            ShowMessageBox(this, Say(Message::kTablesMovedSinceOpened).arg(file));
        } else {
            ShowChangedSinceOpened(outcome.image.catalog.table.fileSize, file);
        }
        return false;
    case SaveOutcome::Status::WriteFailed:
        if (outcome.problem.kind == FileProblem::Kind::MovesTables) {
            QStringList entries;
            for (const std::int64_t entry : outcome.movingEntries)
                entries << QStringLiteral("0x") + QString::number(entry, 16).toUpper();
            ShowMessageBox(this, Say(Message::kSaveMovesTables).arg(creature, file, entries.join(QStringLiteral(", "))));
            return false;
        }
        ShowFileProblem(Say(Message::kCannotWriteNumbers).arg(creature, target, Reason(outcome.problem)), outcome.problem);
        return false;
    }
    return false;
}

// A save whose image could not be opened as it needs, or is no longer the image opened.
void frmMain::ShowImageRefusedForSave(const CommandImage& image, const QString& file, const QString& creature,
                                      const QString& target)
{
    switch (image.refusal) {
    case OpenRefusal::Busy:
        ShowMessageBox(this, Say(Message::kAnotherWriter).arg(file));
        return;
    case OpenRefusal::PendingJournal:
        return;  // the findings said why
    case OpenRefusal::WriteProtected:
    case OpenRefusal::NoLocks:  // refused, never overridden
        ShowFileProblem(Say(Message::kCannotWriteNumbers).arg(creature, target, Reason(image.problem)), image.problem);
        return;
    case OpenRefusal::Unreadable:  // removed, or no longer a regular file
        ShowFileProblem(Say(Message::kCannotReadForSave).arg(file, Reason(image.problem)), image.problem);
        return;
    case OpenRefusal::None:
        break;
    }
    if (image.verdict == CommandImage::Verdict::CannotRead) {
        const FileProblem& problem = image.catalog.table.problem;
        ShowFileProblem(Say(Message::kCannotReadForSave).arg(file, Reason(problem)), problem);
        return;
    }
    // Cut, replaced by another game or by anything else since it was opened.
    ShowChangedSinceOpened(image.catalog.table.fileSize, file);
}

void frmMain::ShowChangedSinceOpened(std::int64_t fileSize, const QString& file)
{
    ShowMessageBox(this, Say(Message::kChangedSinceOpened)
                             .arg(file, GameTitle(*document_.Game()), ByteCount(fileSize, ShownLanguage())));
}

QString frmMain::Say(const WindowMessage& message) const
{
    return TextOf(message, ShownLanguage());
}

QString frmMain::Reason(const FileProblem& problem) const
{
    return ReasonText(problem, ShownLanguage());
}

void frmMain::ShowFileProblem(const QString& text, const FileProblem& problem)
{
    // The system's failures keep the title the byte helpers' reports have always had.
    if (problem.kind == FileProblem::Kind::System)
        ShowMessageBox(this, text, QStringLiteral("Error: %1").arg(problem.errorNumber));
    else
        ShowMessageBox(this, text);
}

void frmMain::mnuHelpmnuread_Click()
{
    const QString readMe = ReadMePath(programFolder_);
    if (!CurrentLauncher().StartTextViewer(readMe))
        ShowMessageBox(this, Say(Message::kNoTextViewer).arg(ShownPath(readMe)));
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this, ShownLanguage());
    about.exec();
}

void frmMain::mnuFileExit_Click()
{
    close();
}
