// The main window's sound entry points. The settings and sound module provides their real bodies;
// until then they play nothing (the game runs silent) and record nothing.
#include "frame/main_form.h"

void TMainForm::PlaySE(int, bool) {}
void TMainForm::PlayBGM(int Number) { PlayBGMEx(Number, true); }
void TMainForm::PlayBGMEx(int, bool) {}
void TMainForm::PlayVoice(const std::string&, bool) {}
void TMainForm::SetSystemVolume(uint32_t) {}
