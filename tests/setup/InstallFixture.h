#pragma once

#include "platform/win/DateTimeTexts.h"
#include "tests/setup/SetupFixture.h"
#include "tools/progman-dde/ProgmanService.h"

#include <QTimer>
#include <QtTest/QTest>

// An install run from C:\INSTALL into C:\UMail at a fixed time. The desktop's document opener
// is a script of the test's own that writes down what it was asked to open; Program Manager is
// the stand-in's service, in-process, with menu folders of the test's own, and every command
// it was sent is kept.
class InstallFixture : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        savedPath = qgetenv("PATH");
        savedLcAll = qgetenv("LC_ALL");
        savedLcTime = qgetenv("LC_TIME");
        savedDataHome = qgetenv("XDG_DATA_HOME");
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", devices.makeFolder("share").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", devices.makeFolder("config").toLocal8Bit());
        ASSERT_TRUE(programManager.Listen());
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
        restore("XDG_DATA_HOME", savedDataHome);
        restore("XDG_CONFIG_HOME", savedConfigHome);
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

    dde::TDdeServer::Handlers recordingProgramManager() {
        dde::TDdeServer::Handlers handlers = progman::handlers(groups);
        handlers.execute = [this, execute = handlers.execute](const QString& topic,
                                                              const QString& text) {
            conversations.back() << text;
            return execute(topic, text);
        };
        handlers.acceptTopic = [this](const QString& topic) {
            conversations.push_back({});
            topics << topic;
            return true;
        };
        return handlers;
    }

    QString menuFile(const QString& relative) const {
        return QString::fromUtf8(devices.readFile(relative));
    }

    progman::Groups groups;
    std::vector<QStringList> conversations;
    QStringList topics;
    dde::TDdeServer programManager{progman::service, recordingProgramManager()};
    QByteArray savedDataHome;
    QByteArray savedConfigHome;
    QByteArray savedPath;
    QByteArray savedLcAll;
    QByteArray savedLcTime;
};
