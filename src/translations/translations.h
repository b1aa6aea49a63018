#pragma once
// The programs speak the user's language: the translation for the locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is installed into the application,
// and English (for its plural forms) where there is none. The scan log and
// zodizede-check's JSON stay English: machines read them.

#include <string>

namespace zodizede {

// Once the application object exists; any number of calls.
void InstallTranslations();

// The user's language as a page names it ("de", "fr-CA"); "" for English.
std::string PageLanguage();

}  // namespace zodizede
