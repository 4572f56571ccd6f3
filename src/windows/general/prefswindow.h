#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;

// The preferences window: the one setting, the 12- or 24-hour clock. A choice is stored at once;
// closing the window hands the format to the flight window's time fields.
class prefsWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit prefsWindow(QWidget *parent = nullptr);

    QLabel *StaticText1 = nullptr;
    QComboBox *timeFmt = nullptr;
    QLabel *StaticText2 = nullptr;

public slots:
    void Event_Open();
    void timeFmt_Change();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;
};
