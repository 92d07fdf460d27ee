#pragma once
// The program's life around the main window: start-up, the loop and close, with start-up failures
// shown where a user sees them.
#include <string>
#include <vector>

// The window caption and application title.
inline constexpr const char* ProductTitle = "ヴォルタン";

// Shows a start-up failure: standard error in UTF-8 ("vortan: " first) and a message box with the
// window caption as its title. message is the game's text (CP932, as its exceptions carry it); a
// text that is no CP932 but UTF-8 (a system message, a path) passes unchanged.
void ReportStartupFailure(const std::string& message);

// Creates the main window on the installed backend, runs its loop and closes it. A start-up that
// throws is reported and the loop never runs; the result is then 1, else 0.
int RunMainWindow(const std::vector<std::string>& args);
