#pragma once

#include "platform/win/DateTimeTexts.h"
#include "tests/setup/SetupFixture.h"

#include <QTimer>
#include <QtTest/QTest>

// An install run from C:\INSTALL into C:\UMail at a fixed time. The desktop's document opener
// is a script of the test's own that writes down what it was asked to open.
class InstallFixture : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        savedPath = qgetenv("PATH");
        savedLcAll = qgetenv("LC_ALL");
        savedLcTime = qgetenv("LC_TIME");
        devices.makeFolder("bin");
        devices.writeFile("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$0.log\"\n");
        QFile::setPermissions(devices.host("bin/xdg-open"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
        qputenv("PATH", devices.host("bin").toLocal8Bit() + ":" + savedPath);
        qunsetenv("LC_ALL");
        qputenv("LC_TIME", "C");
        win::setFixedDateTime(QDateTime(QDate(1996, 5, 17), QTime(14, 30, 5)));
    }

    void TearDown() override {
        win::setFixedDateTime(std::nullopt);
        qputenv("PATH", savedPath);
        restore("LC_ALL", savedLcAll);
        restore("LC_TIME", savedLcTime);
        SetupFixture::TearDown();
    }

    static void restore(const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // The copy window's own showing is the first modal window the script meets after the pages.
    void expectCopyWindow() {
        harness.expectModal("Dateienkopieren", [](vcl::TForm&) {});
    }

    // The run goes to its end: support window, end page and its "Neustart".
    void expectEnd() {
        harness.expectModal("TechSupport", [](vcl::TForm& form) { press(form, "OK"); });
        harness.expectModal("EndeInstall", [](vcl::TForm& form) { press(form, "OK"); });
    }

    // A box that stops the run; once it is answered, the user leaves the copy window.
    void expectStoppingBox() {
        harness.expectModal("MessageBox", [](vcl::TForm& box) {
            QTimer::singleShot(0, Dateienkopieren, [] { Dateienkopieren->Abbruch->Click(); });
            press(box, "OK");
        });
    }

    QByteArray installed(const QString& name) const { return devices.readFile("c/UMAIL/" + name); }

    // What the document opener was asked to open, once it has been asked `count` times.
    QStringList opened(int count) const {
        const QString log = devices.host("bin/xdg-open.log");
        QStringList lines;
        for (int waited = 0; waited < 10000 && lines.size() < count; waited += 20) {
            QTest::qWait(20);
            lines = QString::fromLocal8Bit(devices.readFile("bin/xdg-open.log"))
                        .split('\n', Qt::SkipEmptyParts);
        }
        lines.sort();
        return lines;
    }

    static QByteArray golden(const QString& relative) {
        QFile file(QStringLiteral(UMBO_TEST_DATA "/") + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QByteArray savedPath;
    QByteArray savedLcAll;
    QByteArray savedLcTime;
};
