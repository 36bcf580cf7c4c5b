// Interface texts by key: the language catalog read from languages.json, the current
// language code, and the built-in about texts. One catalog and one current code per
// process, used from the user-interface thread only.
#pragma once

#include <QCoreApplication>
#include <QString>

// Far above the shipped catalog; a larger file is not read at all.
inline constexpr qint64 MaxCatalogBytes = 4 * 1024 * 1024;

// Loads the catalog from the first usable candidate: languages.json in appDir, three
// levels above appDir, then in the folder KeyhavenSrc of appDir. Unusable candidates
// (missing, larger than MaxCatalogBytes, not JSON, root not an object, or outside appDir
// and owned by neither this user nor root) are skipped. Returns whether a catalog was
// loaded; without one every text shows its key, and problem (when given) says why: the
// first candidate that exists and its reason, or that none exists. Throws AppException
// when a candidate exists but cannot be read.
bool LoadLanguageCatalog(const QString &appDir = QCoreApplication::applicationDirPath(), QString *problem = nullptr);

// One candidate file: drops the current catalog, then takes the file's root object as
// the new catalog. False when the file is missing, too large, not valid JSON or not an
// object, with the reason in problem when given. Throws AppException when the file exists
// but cannot be read.
bool TryLoadCatalog(const QString &path, QString *problem = nullptr);

// The text for key in the current language, else in "en"; empty when neither table has
// it. An empty text in the current language ends the lookup (no English fallback).
[[nodiscard]] QString LookupText(const QString &key);

// The text for key in the language of code only; empty when that table lacks it. For a
// language's own name, which a screen reader says in that language whatever is current.
[[nodiscard]] QString LookupTextIn(const QString &code, const QString &key);

// LookupText, or the key itself when that is empty. Never fails.
[[nodiscard]] QString Translate(const QString &key);

// Makes code current, trimmed of blanks and control characters and in ASCII lower case;
// an empty result makes "en" current. The code is not checked against the known ones.
void SetCurrentLanguage(const QString &code);

[[nodiscard]] QString CurrentLanguage();

// The built-in about text of the current language (English for unknown codes): ten
// lines joined by CR LF, the first with the program's version, the last naming the vault
// file at vaultPath. The catalog is not consulted.
[[nodiscard]] QString AboutText(const QString &vaultPath);

// The donation address shown in the about text; set at build time, empty when none is.
[[nodiscard]] QString DonationAddress();
