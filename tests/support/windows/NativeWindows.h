#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

#include <windows.h>

// The system's own windows, found and answered as a user sees them: by title and by the
// controls they hold. For windows that run a modal loop of their own (the system's file
// dialog), or belong to another program (Notepad).

struct NativeControl {
    HWND handle = nullptr;
    QString className;
    QString text;
    int id = 0;
};

QString WindowText(HWND window);
// The first visible top-level window whose title contains titlePart, of this process or of
// any other; null past the deadline.
HWND WaitForWindow(const QString& titlePart, bool ofThisProcess, std::chrono::milliseconds deadline);
// Every control inside window, depth first.
std::vector<NativeControl> ControlsOf(HWND window);
QStringList ComboBoxItems(HWND comboBox);
QString Describe(const std::vector<NativeControl>& controls);

// What a thread of the test saw of the system's file dialog and did in it.
struct NativeFileDialogVisit {
    bool found = false;
    QString title;
    QStringList fileTypes;
    QString controls;  // for a failure message
};

// Waits on a thread of its own for the file dialog titled title, then types name into its
// file name box and presses Open, or presses Cancel where name is empty.
std::future<NativeFileDialogVisit> AnswerNativeFileDialog(const QString& title, const QString& name);
