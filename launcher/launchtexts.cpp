// launchtexts.cpp -- the launcher's texts in English, French, German,
// Spanish and Italian, and the tables of language codes.
#include "launchtexts.h"

#include <string.h>

// Serves the launcher's wording and language data from two constant tables that share one row
// index, the LANGUAGE_ value. A stored code becomes that index through FindCode, a linear search
// that gives -1 on failure, and the caller decides what the failure means: LanguageOfCode turns it
// into English, ReadmeOfCode into null. The other lookups check the index or the abbreviation
// themselves. The pointers returned lead to string literals, so they stay valid for the whole run
// and must be neither freed nor written to.
static const char *const texts[LAUNCH_LANGUAGES][LAUNCH_TEXTS] = {
    {
        "Install", "Exit", "Play", "Uninstall", "Configure Game Settings", "View Readme File", "Install DirectX 8",
        "Please insert the Tarnwick CD into your CDRom Drive.",
        "Please check that the Tarnwick CD is inserted correctly.",
        "Select Controllers", "Reconfigure Controllers", "Set Video Mode", "Back", "Detail Level", "Low", "High",
        "The game's folder is missing:",
    },
    {
        "Installer", "Quitter", "Jouer", "Désinstaller", "Options", "Afficher LisezMoi", "Installer DirectX 8",
        "Insérez le CD-Rom de Morvelle dans votre lecteur de CD-Rom.",
        "Vérifiez que le CD-Rom de Morvelle est inséré.",
        "Sélectionner contrôleurs", "Reconfigurer contrôleurs", "Configurer mode vidéo", "Retour",
        "Niveau de détail", "Bas", "Elevé", "Le dossier du jeu est introuvable :",
    },
    {
        "Installieren", "Beenden", "Spielen", "Deinstallieren", "Spieleinstellungen konfigurieren",
        "Readme-Datei lesen", "DirectX 8 installieren",
        "Bitte legen Sie die Tarnwick-CD in Ihr CD-ROM-Laufwerk ein.",
        "Bitte überprüfen Sie, ob die Tarnwick-CD korrekt eingelegt ist.",
        "Controller wählen", "Controller konfigurieren", "Grafikmodus wählen", "Zurück", "Detailstufe wählen",
        "Gering", "Hoch", "Der Ordner des Spiels fehlt:",
    },
    {
        "Instalar", "Salir", "Jugar", "Desinstalar", "Configuraciones del juego", "Ver archivo Léeme",
        "Instalar DirectX 8",
        "Introduce el CD Quorrin en la unidad de CDRom.",
        "Comprueba que el CD de Quorrin esta correctamente introducido.",
        "Seleccionar controles", "Reconfigurar controles", "Establecer modo gráfico", "Volver", "Nivel de detalle",
        "Bajo", "Alto", "Falta la carpeta del juego:",
    },
    {
        "Installa", "Esci", "Gioca", "Rimuovi", "Configura opzioni", "Visualizza Readme", "Installa DirectX 8",
        "Inserisci il CD di Telvaro nel lettore CD-ROM.",
        "Verifica che il CD di Telvaro sia inserito correttamente.",
        "Seleziona controller", "Riconfigura controller", "Imposta modalità video", "Indietro",
        "Livello di dettaglio", "Basso", "Elevato", "Manca la cartella del gioco:",
    },
};

struct LanguageEntry {
    const char *code;
    const char *abbreviation;
    const char *name;
    const char *readme;
};

// The rows must stand in the order of the LANGUAGE_ values, because a row's position is the
// language. For example, code "7" is found in row 2, which is LANGUAGE_GERMAN, and
// CodeOfLanguage(2) gives "7" back.
static const LanguageEntry languages[LAUNCH_LANGUAGES] = {
    {"9", "ENG", "English", "\\readme.txt"},
    {"1036", "FRA", "Français", "\\readmeF.txt"},
    {"7", "DEU", "Deutsch", "\\readmeG.txt"},
    {"10", "ESN", "Español", "\\readmeS.txt"},
    {"16", "ITA", "Italiano", "\\readmeI.txt"},
};

static int ValidLanguage(int language) { return language >= 0 && language < LAUNCH_LANGUAGES; }

const char *LaunchText(int language, int text)
{
    // A bad text number has no sensible substitute, so it gives an empty string, while a bad
    // language falls back to the English row below.
    if (text < 0 || text >= LAUNCH_TEXTS)
        return "";
    return texts[ValidLanguage(language) ? language : LANGUAGE_ENGLISH][text];
}

static int FindCode(const char *code)
{
    // The null test sits in the loop condition, so a null code skips strcmp and ends as not found.
    // Codes are compared as text, not as numbers: "07" would not match "7".
    for (int i = 0; code && i < LAUNCH_LANGUAGES; i++)
        if (strcmp(code, languages[i].code) == 0)
            return i;
    return -1;
}

int LanguageOfCode(const char *code)
{
    int language = FindCode(code);
    return language < 0 ? LANGUAGE_ENGLISH : language;
}

const char *CodeOfLanguage(int language)
{
    return languages[ValidLanguage(language) ? language : LANGUAGE_ENGLISH].code;
}

const char *CodeOfAbbreviation(const char *abbreviation)
{
    // A null abbreviation never enters the loop and gets the same empty string as an unknown one.
    for (int i = 0; abbreviation && i < LAUNCH_LANGUAGES; i++)
        if (strcmp(abbreviation, languages[i].abbreviation) == 0)
            return languages[i].code;
    return "";
}

const char *LanguageName(int language)
{
    return ValidLanguage(language) ? languages[language].name : "";
}

const char *ReadmeOfCode(const char *code)
{
    // There is no English fallback here, unlike in LanguageOfCode, so callers have to test for
    // null.
    int language = FindCode(code);
    return language < 0 ? nullptr : languages[language].readme;
}
