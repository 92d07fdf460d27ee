#pragma once
// A mode that is a Yes/No confirmation box: the main window's Y and N keys press its buttons. Other
// modes named "ConfirmDlg" (that have no such buttons) do not implement it.
class TButtonSprite;

class TYesNoBox {
 public:
  virtual ~TYesNoBox() = default;
  // The Yes (true) or No (false) button, none when the box has none.
  virtual TButtonSprite* YesNoButton(bool yes) = 0;
  // Runs the box's OK handler as if Button had been clicked.
  virtual void PressYesNo(TButtonSprite* Button) = 0;
};
