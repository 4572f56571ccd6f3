#pragma once

#include "windows/general/splashpicture.h"

#include <QUrl>

// The about window: the picture, the version, the credits and the maker's web address, which a
// click opens.
class aboutBox : public SplashPicture
{
    Q_OBJECT

public:
    explicit aboutBox(QWidget *parent = nullptr);

    // The address the window shows and opens: the configured web address, or while none is
    // configured the help start page beside the program, as a file: address.
    static QUrl makerAddress(const QString &configured, const QString &appDir);

    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *verFld = nullptr;

public slots:
    void Event_Open();
    bool Event_MouseDown(int x, int y);
    bool StaticText1_MouseDown(int x, int y);
    void StaticText1_MouseUp(int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QUrl m_address;
    bool m_addressPressed = false;
};
