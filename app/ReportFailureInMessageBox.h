#pragma once

// Tells the user about failed reads and writes of the byte helpers in a message box
// titled "Error: " and the failure's number.
void InstallMessageBoxReporter();
