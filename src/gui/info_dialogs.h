#pragma once
// The About dialog and the first-run dialog "Справочная информация".

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kelmora::gui {

// The line "Папка данных: <folder>", selectable so the path can be copied; object name "DataFolder".
QLabel* NewDataFolderLabel(QWidget* parent, const QString& data_dir);

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  // `data_dir`: the data folder in use, named in the dialog.
  AboutDialog(QWidget* parent, const QString& data_dir);
};

// An invitation to read the help; its button is enabled only when the help file exists. It names
// the data folder in use, so a new user knows where the program keeps its files.
class FirstRunDialog : public QDialog {
  Q_OBJECT
 public:
  FirstRunDialog(QWidget* parent, bool help_exists, const QString& data_dir);
  // "Больше не показывать данный диалог" was ticked.
  bool DontShowAgain() const;
  QPushButton* HelpButton() const { return help_; }
  QCheckBox* DontShowBox() const { return dont_show_; }

 signals:
  void HelpRequested();

 private:
  QPushButton* help_;
  QCheckBox* dont_show_;
};

}  // namespace kelmora::gui
