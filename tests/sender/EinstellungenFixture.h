#pragma once

#include "sender/Infopic.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

// The settings windows opened from the main window's Setup menu, with the cases of
// data/einstellungen: a case's UMBO.CFG is put into the program directory, and the files the
// windows write are compared with the case's expected bytes.
class EinstellungenFixture : public SenderFixture {
protected:
    void SetUp() override {
        SenderFixture::SetUp();
        Startinfo->PrgVerzeichnis->SetCaption("C:\\UMAIL");
    }

    static QString caseFolder(const QString& name) {
        return QStringLiteral(UMBO_TEST_DATA "/einstellungen/") + name;
    }

    void useCase(const QString& name) const {
        const QString input = caseFolder(name) + "/UMBO.CFG";
        if (QFile::exists(input)) {
            ASSERT_TRUE(QFile::copy(input, programDirectory() + "/UMBO.CFG"));
        }
    }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QByteArray written(const QString& name) const {
        return bytesOf(programDirectory() + "/" + name);
    }

    static QByteArray expected(const QString& caseName, const QString& file) {
        return bytesOf(caseFolder(caseName) + "/" + file);
    }

    void showOptions(WindowHarness::Action action) {
        harness.expectModal("AllgemeineOptionen", std::move(action));
        chooseInMainWindow(Userdialog->Allgemein1);
    }

    void showModem(WindowHarness::Action action) {
        harness.expectModal("ModemSetup", std::move(action));
        chooseInMainWindow(Userdialog->Modem1);
    }

    // The settings windows are opened from the main window's menus, as the user opens them.
    static void chooseInMainWindow(vcl::TMenuItem* item) {
        if (!Userdialog->isVisible())
            Userdialog->Show();
        WindowHarness::choose(item);
    }

    static void press(vcl::TForm& form, const QString& button) {
        WindowHarness::pressButton(form, button);
    }
};
