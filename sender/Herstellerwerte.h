#pragma once

#include <QString>

// The maker's support: its home page and its mailbox. These are the program's settings of
// the maker, kept here only.
inline const QString HomepageAdresse = QStringLiteral("http://www.umbo-mail.de/");
// The mailbox in national form, as the modem dials it at home; the number is of the range
// set aside for fiction, so no one is called by mistake.
inline const QString MailboxNummer = QStringLiteral("03023125456");
// The same number from abroad: "0049", then the national form without its leading 0.
inline const QString MailboxNummerAusland = QStringLiteral("0049") + MailboxNummer.mid(1);
// The number as the support window shows it: country code, area code, subscriber number.
inline const QString MailboxNummerInternational = QStringLiteral("+49-30-23125456");
