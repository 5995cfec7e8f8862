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
// The date part of a taxpayer code: the same rule.
inline bool ValidaFechaRFC(QString& texto) { return ValidaFechaAAMMDD(texto); }
// The RFC is upper-cased in place, and a 12-character one gets a leading blank. True when
// accepted (a wrong check digit or an inconvenient word is accepted only when the user answers
// Yes). "Ñ" and "&" count as letters in the first four positions.
bool ValidaRFCPersonaMoral(QString& rfc);
// The supplier's taxpayer code check. The text is upper-cased, its dashes removed and a
// 12-character (company) code gets a leading blank; the result is written back. A wrong date is
// refused outright; a code of the wrong length or with a character out of place, a wrong check
// digit and an inconvenient first word are each put to the user, whose Yes keeps the code.
bool VerificaRFC(QString& texto);
// True when the CURP is accepted; when an RFC is given its first 10 characters must match.
bool ValidaCURP(const QString& curp, const QString& rfc);

}  // namespace provexa
