#pragma once

#include "platform/files/Dos.h"
#include "platform/vcl/Application.h"
#include "setup/Allgemei.h"
#include "setup/Hauptprg.h"
#include "setup/Inst16.h"
#include "setup/Kopieren.h"
#include "setup/Modeinst.h"
#include "setup/Setup.h"
#include "setup/Unit1.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDevices.h"
#include "tests/support/WindowHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// What a test does on the pages before it leaves them forwards.
struct PageInputs {
    WindowHarness::Action onDirectories = {};
    WindowHarness::Action onModem = {};
    WindowHarness::Action onOptions = {};
    // The target is missing, and made when the page asks.
    bool makeTarget = true;
};

// The whole installer in-process. Drive C: is a folder of the test's own; the installer
// starts in C:\INSTALL, which holds small program files of the test's own and the browser
// stand-in the sender needs.
class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        devices.addDrive('C', "c");
        devices.makeFolder("c/INSTALL");
        writeSource("UMBO.EXE", "program");
        writeSource("BETAINFO.TXT", "notes");
        writeSource("UMBO.TXT", "manual");
        devices.makeFolder("c/INSTALL/standins");
        writeSource("standins/netscape", "#!/bin/sh\n");
        QFile::setPermissions(devices.host("c/INSTALL/standins/netscape"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        startIn("c/INSTALL");
    }

    void TearDown() override { SetupBeenden(); }

    // Starts the installer with `relative` as the current directory.
    void startIn(const QString& relative) {
        if (vcl::Application)
            SetupBeenden();
        QDir::setCurrent(devices.host(relative));
        files::resetCurrentDirectories();
        SetupInitialisieren();
    }

    void writeSource(const QString& name, const QByteArray& bytes) const {
        devices.writeFile("c/INSTALL/" + name, bytes);
    }

    // Shows the main form, as the application does: its showing runs the installation.
    void runInstaller() {
        Haupt->Show();
        EXPECT_TRUE(harness.scriptDone());
    }

    static void press(vcl::TForm& form, const QString& button) {
        WindowHarness::pressButton(form, button);
    }

    // Leaves the welcome and the directories page forwards with what they propose.
    void throughDirectories(const WindowHarness::Action& onDirectories = {}) {
        harness.expectModal("Willkommen", [](vcl::TForm& form) { press(form, "Button1"); });
        harness.expectModal("Verzeichnisse", [onDirectories](vcl::TForm& form) {
            if (onDirectories)
                onDirectories(form);
            press(form, "Rechts");
        });
    }

    void throughPages(const PageInputs& inputs = PageInputs()) {
        throughDirectories(inputs.onDirectories);
        if (inputs.makeTarget)
            harness.expectBox("Yes");
        harness.expectModal("ModemEinstellungen", [inputs](vcl::TForm& form) {
            if (inputs.onModem)
                inputs.onModem(form);
            press(form, "Weiter");
        });
        harness.expectModal("Allgeinst", [inputs](vcl::TForm& form) {
            if (inputs.onOptions)
                inputs.onOptions(form);
            press(form, "Weiter");
        });
    }

    static bool halted() { return vcl::Application->Halted(); }
    // The failure notice is what the main form shows when the sequence gave up.
    static bool failureNoticeShown() { return Haupt->Visible(); }

    TestDevices devices;
    WindowHarness harness;
};
