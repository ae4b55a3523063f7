#pragma once

#include <QString>

// The maker's support, as both programs name it: the sender's support window and mailbox
// terminal, the installer's support page. The values are of the kinds set aside for fiction,
// so no one is reached by mistake: a home page under the reserved top-level name "example", and
// a mailbox number of the Berlin range 030 23125 000 to 999 kept free for plays and films.
inline const QString HomepageAdresse = QStringLiteral("http://www.umbo-mail.example/");
inline const QString SupportEMail = QStringLiteral("support@umbo-mail.example");
// The mailbox in national form, as the modem dials it at home.
inline const QString MailboxNummer = QStringLiteral("03023125456");
// The same number from abroad: "0049", then the national form without its leading 0.
inline const QString MailboxNummerAusland = QStringLiteral("0049") + MailboxNummer.mid(1);
// The number as the support windows show it: country code, area code, subscriber number.
inline const QString MailboxNummerInternational = QStringLiteral("+49-30-23125456");
// The login name the mailbox expects, as the sender's terminal types it.
inline const QString MailboxLogin = QStringLiteral("Umbo");
