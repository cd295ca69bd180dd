// dialogtexts.cpp -- the set-up dialogs' texts in the five languages. They
// are stored as UTF-8, not in the Western code page 1252 a Windows dialog
// would take them in: the dialogs are drawn by the platform's toolkit and the
// window titles set through SDL, both of which read UTF-8, so the accented
// letters show as written with no conversion on the way.
#include "dialogtexts.h"

#include "registry.h"

#include <string.h>

static const char *const frenchTexts[DIALOG_TEXT_COUNT] = {
    "Traitement des Textures", "Contrôleurs joueur", "Reconfigurer", "Action", "Touche/bouton",
    "Gauche", "Droite", "Haut", "Bas", "Accélérer/confirmer", "Freiner", "Feu", "Vue caméra", "Pause",
    "Caméra inversée", "Afficher les icones de position", "Action", "Touche/bouton", "Choisir un mode vidéo",
};

static const char *const germanTexts[DIALOG_TEXT_COUNT] = {
    "Texturen werden geladen ...", "Controller wählen", "Neu konfigurieren", "Aktion", "Taste",
    "Links", "Rechts", "Oben", "Unten", "Beschleunigen/Bestätigen", "Bremsen", "Feuer", "Kamerasicht", "Pause",
    "Spiegelkamera", "Positionssymbole zeigen", "Aktion", "Taste", "Grafikmodus wählen",
};

static const char *const spanishTexts[DIALOG_TEXT_COUNT] = {
    "Procesando texturas", "Controles del jugador", "Reconfigurar", "Acción", "Tecla / Botón",
    "Izquierda", "Derecha", "Arriba", "Abajo", "Acelerar / Confirmar", "Frenar", "Disparar", "Vista de cámara",
    "Pausa", "Cámara inversa", "Mostrar iconos de posición", "Acción", "Tecla / Botón", "Selecciona un modo gráfico",
};

static const char *const italianTexts[DIALOG_TEXT_COUNT] = {
    "Elaborazione texture", "Controller giocatore", "Riconfigura", "Azione", "Tasto/pulsante",
    "Sinistra", "Destra", "Su", "Giù", "Accelerare/confermare", "Frenare", "Sparare", "Visuale telecamera", "Pausa",
    "Visuale invertita", "Mostra posizione icone", "Azione", "Tasto/pulsante", "Scegli una modalità video",
};

static const char *const englishTexts[DIALOG_TEXT_COUNT] = {
    "Processing Textures", "Player Controllers", "Reconfigure", "Action", "Key/Button",
    "Left", "Right", "Up", "Down", "Accelerate/Confirm", "Brake", "Fire", "Camera View", "Pause",
    "Reverse Camera", "Show Position Icons", "Action", "Key/Button", "Choose A Video Mode",
};

struct LanguageTexts {
    const char *language;
    const char *const *texts;
};

static const LanguageTexts languageTexts[] = {
    {"1036", frenchTexts},
    {"7", germanTexts},
    {"10", spanishTexts},
    {"16", italianTexts},
};

const char *const *DialogTexts = englishTexts;

const char *const *DialogTextsForLanguage(const char *language)
{
    for (const LanguageTexts &entry : languageTexts)
        if (language && strcmp(language, entry.language) == 0)
            return entry.texts;
    return englishTexts;
}

void LoadDialogTexts(void)
{
    DialogTexts = DialogTextsForLanguage(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"));
}
