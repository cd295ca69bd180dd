// launchtexts.h -- the launcher's captions and messages in its five
// languages (UTF-8), and the language codes of the settings store.
#ifndef LAUNCHTEXTS_H
#define LAUNCHTEXTS_H

enum { LANGUAGE_ENGLISH = 0, LANGUAGE_FRENCH, LANGUAGE_GERMAN, LANGUAGE_SPANISH, LANGUAGE_ITALIAN, LAUNCH_LANGUAGES };

// The texts, in this order in every language.
enum {
    TEXT_INSTALL = 0, TEXT_EXIT, TEXT_PLAY, TEXT_UNINSTALL, TEXT_CONFIGURE, TEXT_README, TEXT_DIRECTX,
    TEXT_INSERT_DISC, TEXT_CHECK_DISC, TEXT_SELECT_CONTROLLERS, TEXT_RECONFIGURE_CONTROLLERS, TEXT_VIDEO_MODE,
    TEXT_BACK, TEXT_DETAIL_LEVEL, TEXT_LOW, TEXT_HIGH, TEXT_FOLDER_MISSING, LAUNCH_TEXTS
};

// The text of a language (an unknown language gives English).
const char *LaunchText(int language, int text);
// The language a code selects: "1036" French, "7" German, "10" Spanish,
// "16" Italian, anything else English.
int LanguageOfCode(const char *code);
// The code stored for a language ("9", "1036", "7", "10", "16").
const char *CodeOfLanguage(int language);
// The code of a desktop language abbreviation ("ENG", "FRA", "DEU", "ESN",
// "ITA"), "" for any other.
const char *CodeOfAbbreviation(const char *abbreviation);
// The caption of a language label: "English", "Français", ...
const char *LanguageName(int language);
// The readme file of a code ("\readme.txt", "\readmeF.txt", ...), null for an unknown code.
const char *ReadmeOfCode(const char *code);

#endif
