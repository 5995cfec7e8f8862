#pragma once
// Checks of Mexican identity codes: the taxpayer code (RFC, 12 characters for a company, 13
// for a person) and the population code (CURP, 18 characters). They talk to the user through
// the dialogs interface and let the user keep a code whose check digit or first four letters
// are questionable.

#include <QString>

namespace provexa {

// Six characters YYMMDD (the text is trimmed in place) forming a valid day: February has 29
// days when the two-digit year is a multiple of 4.
bool ValidaFechaAAMMDD(QString& texto);
// The RFC is upper-cased in place, and a 12-character one gets a leading blank. True when
// accepted (a wrong check digit or an inconvenient word is accepted only when the user answers
// Yes).
bool ValidaRFCPersonaMoral(QString& rfc);
// True when the CURP is accepted; when an RFC is given its first 10 characters must match.
bool ValidaCURP(const QString& curp, const QString& rfc);

}  // namespace provexa
