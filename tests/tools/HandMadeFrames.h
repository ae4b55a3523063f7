#pragma once

#include <QByteArray>

// Frames written by hand from the protocols, checksums worked out on paper:
// "Grüße aus Köln U-Mail 0.1" in the German variant of ISO 646 to 01721234567.
namespace handmade {

inline const QByteArray ucpFrame = "\x02"
                                   "00/00118/O/51/01721234567/1234567/////////////////3//"
                                   "47727D7E6520617573204B7C6C6E20552D4D61696C20302E31"
                                   "/////////////73\x03";

inline const QByteArray tapBlock = "\x02"
                                   "491711234567\rGr}~e aus K|ln U-Mail 0.1\r\x03::8\r";

} // namespace handmade
