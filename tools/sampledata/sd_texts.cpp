// sd_texts.cpp -- the language tables under font/: english.dat, usa.dat,
// french.dat, german.dat, spanish.dat and italian.dat. Each holds texts 0 to
// 599: an int32 offset a text, then at each offset an int16 length and that
// many 16-bit units (Latin-1 codes). Texts on the player's paths have real
// wording; the others show their number ("T123", "F123" ... by language), so
// a missing text is plain on screen. The wording below is UTF-8 and is
// written as Latin-1.
#include "sampledata.h"

#include "plat_files.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>

enum { SAMPLE_TEXTS = 600, LANGUAGE_FILE_MAX = 32768, SAMPLE_LANGUAGES = 6 };

// Columns: English, French, German, Spanish, Italian, then US English where it differs.
struct SampleText {
    int id;
    const char *words[SAMPLE_LANGUAGES];
};

static const SampleText sampleTexts[] = {
    {5, {"Menu data is damaged", "Menu endommagé", "Menüdaten beschädigt", "Menú dañado", "Menu danneggiato"}},
    {6, {"Paused", "Pause", "Pause", "Pausa", "Pausa"}},
    {9, {"Audio", "Son", "Ton", "Sonido", "Audio", "Sound"}},
    {12, {"Leave race", "Quitter la course", "Rennen verlassen", "Abandonar", "Abbandona"}},
    {13, {"Race", "Course", "Rennen", "Carrera", "Gara"}},
    {14, {"Menu", "Menu", "Menü", "Menú", "Menu"}},
    {15, {"Resume", "Reprendre", "Weiter", "Continuar", "Riprendi"}},
    {16, {"Choose", "Choisir", "Wählen", "Elegir", "Scegli"}},
    {17, {"Select", "Valider", "Wählen", "Aceptar", "Seleziona"}},
    {18, {"Back", "Retour", "Zurück", "Atrás", "Indietro"}},
    {19, {"Change", "Changer", "Ändern", "Cambiar", "Cambia"}},
    {20, {"Move", "Déplacer", "Bewegen", "Mover", "Sposta"}},
    {21, {"Name", "Nom", "Name", "Nombre", "Nome"}},
    {22, {"Done", "Fini", "Fertig", "Hecho", "Fatto"}},
    {23, {"Delete", "Effacer", "Löschen", "Borrar", "Cancella"}},
    {26, {"TARNWICK", "TARNWICK", "TARNWICK", "TARNWICK", "TARNWICK"}},
    {27, {"A kart race at insect scale", "Une course à l'échelle des insectes", "Ein Rennen im Reich der Käfer",
          "Una carrera a escala de insecto", "Una gara in città", "A kart race at bug scale"}},
    {28, {"Six racers, thirty courses", "Six pilotes, trente circuits", "Sechs Fahrer, dreißig Strecken",
          "Seis pilotos, treinta pistas", "Sei piloti, trenta piste"}},
    {29, {"Sample data: not the game's own", "Données d'essai", "Beispieldaten für Tests", "Datos de prueba (año 1)",
          "Dati di prova è così"}},
    {30, {"Made by the Tarnwick team", "Créé par l'équipe Tarnwick", "Gemacht vom Tarnwick-Team",
          "Hecho por el equipo Tarnwick", "Fatto dalla squadra Tarnwick"}},
    {31, {"Have fun!", "Amusez-vous bien !", "Viel Spaß!", "¡Diviértete!", "Buon divertimento!", "Have fun, y'all!"}},
    {110, {"", "", "", "", ""}},
    {111, {"1st", "1er", "1.", "1°", "1°"}},
    {112, {"2nd", "2ème", "2.", "2°", "2°"}},
    {113, {"3rd", "3ème", "3.", "3°", "3°"}},
    {114, {"4th", "4ème", "4.", "4°", "4°"}},
    {115, {"5th", "5ème", "5.", "5°", "5°"}},
    {116, {"6th", "6ème", "6.", "6°", "6°"}},
    {117, {"7th", "7ème", "7.", "7°", "7°"}},
    {118, {"8th", "8ème", "8.", "8°", "8°"}},
    {131, {"Try again?", "Réessayer ?", "Nochmal?", "¿Otra vez?", "Riprovare?"}},
    {132, {"Yes", "Oui", "Ja", "Sí", "Sì"}},
    {133, {"No", "Non", "Nein", "No", "No"}},
    {134, {"Time", "Temps", "Zeit", "Tiempo", "Tempo"}},
    {135, {"Lap", "Tour", "Runde", "Vuelta", "Giro"}},
    {136, {"Save the game?", "Sauvegarder ?", "Spiel speichern?", "¿Guardar?", "Salvare?"}},
    {137, {"Saving", "Sauvegarde", "Speichern", "Guardando", "Salvataggio"}},
    {138, {"Load a game?", "Charger une partie ?", "Spiel laden?", "¿Cargar partida?", "Caricare?"}},
    {139, {"Load which game?", "Quelle partie ?", "Welches Spiel?", "¿Qué partida?", "Quale partita?"}},
    {142, {"Save now?", "Sauvegarder maintenant ?", "Jetzt speichern?", "¿Guardar ahora?", "Salvare ora?"}},
    {164, {"The game was not saved", "Partie non sauvegardée", "Nicht gespeichert", "No se guardó", "Non salvato"}},
    {169, {"Game saved", "Partie sauvegardée", "Gespeichert", "Partida guardada", "Partita salvata"}},
    {175, {"The disk may be full", "Le disque est peut-être plein", "Die Platte ist voll?", "¿Disco lleno?",
           "Il disco è pieno?"}},
    {176, {"or the folder read-only.", "ou le dossier protégé.", "oder schreibgeschützt.", "o protegido.",
           "o protetto."}},
    {177, {"Play on?", "Continuer ?", "Weiterspielen?", "¿Seguir?", "Continuare?"}},
    {207, {"Music", "Musique", "Musik", "Música", "Musica"}},
    {208, {"Volume", "Volume", "Lautstärke", "Volumen", "Volume"}},
    {209, {"Level", "Niveau", "Stufe", "Nivel", "Livello"}},
    {210, {"Effects", "Effets", "Effekte", "Efectos", "Effetti"}},
    {211, {"Level", "Niveau", "Stufe", "Nivel", "Livello"}},
    {212, {"Speakers", "Haut-parleurs", "Lautsprecher", "Altavoces", "Altoparlanti"}},
    {213, {"Stereo", "Stéréo", "Stereo", "Estéreo", "Stereo"}},
    {214, {"Mono", "Mono", "Mono", "Mono", "Mono"}},
    {215, {"New game", "Nouvelle partie", "Neues Spiel", "Nueva partida", "Nuova partita"}},
    {216, {"Load game", "Charger", "Laden", "Cargar", "Carica"}},
    {217, {"One player", "Un joueur", "Ein Spieler", "Un jugador", "Un giocatore"}},
    {218, {"Two players", "Deux joueurs", "Zwei Spieler", "Dos jugadores", "Due giocatori"}},
    {219, {"Three players", "Trois joueurs", "Drei Spieler", "Tres jugadores", "Tre giocatori"}},
    {220, {"Four players", "Quatre joueurs", "Vier Spieler", "Cuatro jugadores", "Quattro giocatori"}},
    {221, {"How many players?", "Combien de joueurs ?", "Wie viele Spieler?", "¿Cuántos jugadores?", "Quanti giocatori?"}},
    {222, {"Multiplayer", "Multijoueur", "Mehrspieler", "Multijugador", "Multigiocatore"}},
    {223, {"Options", "Options", "Optionen", "Opciones", "Opzioni"}},
    {224, {"Tarnwick", "Tarnwick", "Tarnwick", "Tarnwick", "Tarnwick"}},
    {225, {"Choose your racer", "Choisissez votre pilote", "Wähle deinen Fahrer", "Elige tu piloto", "Scegli il pilota"}},
    {226, {"Players, choose!", "Joueurs, choisissez !", "Spieler, wählt!", "¡Jugadores, elegid!", "Giocatori, scegliete!"}},
    {227, {"Next challenge", "Défi suivant", "Nächste Aufgabe", "Siguiente desafío", "Sfida seguente"}},
    {228, {"Challenge", "Défi", "Aufgabe", "Desafío", "Sfida"}},
    {229, {"Challenges", "Défis", "Aufgaben", "Desafíos", "Sfide"}},
    {230, {"Rank", "Rang", "Rang", "Puesto", "Posto"}},
    {231, {"Points", "Points", "Punkte", "Puntos", "Punti"}},
    {236, {"Points to win", "Points à gagner", "Punkte zu holen", "Puntos en juego", "Punti in palio"}},
    {237, {"Points won", "Points gagnés", "Punkte geholt", "Puntos ganados", "Punti vinti"}},
    {238, {"Best", "Record", "Bestwert", "Mejor", "Record"}},
    {239, {"Target time", "Temps à battre", "Zielzeit", "Tiempo objetivo", "Tempo da battere"}},
    {240, {"None yet", "Aucun", "Noch keiner", "Ninguno", "Nessuno"}},
    {241, {"Rank to enter", "Rang requis", "Nötiger Rang", "Puesto necesario", "Posto richiesto"}},
    {242, {"Challenge won!", "Défi réussi !", "Geschafft!", "¡Reto superado!", "Sfida vinta!"}},
    {243, {"Total", "Total", "Gesamt", "Total", "Totale"}},
    {244, {"Not this time", "Pas cette fois", "Diesmal nicht", "Esta vez no", "Non questa volta"}},
    {245, {"Leave the race?", "Quitter la course ?", "Rennen verlassen?", "¿Abandonar?", "Abbandonare?"}},
    {246, {"Restart", "Recommencer", "Neu starten", "Reiniciar", "Ricomincia"}},
    {247, {"Challenge", "Défi", "Aufgabe", "Desafío", "Sfida"}},
    {261, {"Results", "Résultats", "Ergebnis", "Resultados", "Risultati"}},
    {262, {"of the race", "de la course", "des Rennens", "de la carrera", "della gara"}},
    {263, {"Loading", "Chargement", "Lädt", "Cargando", "Caricamento"}},
    {264, {"Press a button to play", "Appuyez sur un bouton", "Drücke eine Taste", "Pulsa un botón", "Premi un tasto",
           "Push a button to play"}},
    {265, {"Back to the title", "Retour au titre", "Zum Titel", "Volver al título", "Torna al titolo"}},
    {266, {"Back to the title?", "Retour au titre ?", "Zum Titel?", "¿Volver al título?", "Tornare al titolo?"}},
    {413, {"Change racer", "Changer de pilote", "Fahrer wechseln", "Cambiar piloto", "Cambia pilota"}},
    {425, {"Wrong way!", "Mauvais sens !", "Falsche Richtung!", "¡Sentido contrario!", "Senso vietato!"}},
    {429, {"Pell", "Pell", "Pell", "Pell", "Pell"}},
    {430, {"Rilla", "Rilla", "Rilla", "Rilla", "Rilla"}},
    {431, {"Dovra", "Dovra", "Dovra", "Dovra", "Dovra"}},
    {432, {"Gossel", "Gossel", "Gossel", "Gossel", "Gossel"}},
    {433, {"Velkor", "Velkor", "Velkor", "Velkor", "Velkor"}},
    {434, {"Hanrik", "Hanrik", "Hanrik", "Hanrik", "Hanrik"}},
    {462, {"The save file cannot be read", "Fichier illisible", "Datei nicht lesbar", "Archivo ilegible", "File illeggibile"}},
    {463, {"Save file damaged: nothing loaded", "Fichier abîmé : rien chargé", "Datei kaputt: nichts geladen",
           "Archivo dañado: nada cargado", "File guasto: niente caricato"}},
    {464, {"Damaged file kept: not saved", "Fichier abîmé gardé : non sauvé", "Datei defekt, bleibt: ungesichert",
           "Dañado, se conserva: no guardado", "File guasto: tenuto, non salvato"}},
    {465, {"Write failed: the old file kept", "Écriture ratée : ancien gardé", "Schreibfehler: alte Datei bleibt",
           "Error al escribir: se conserva", "Errore: tenuto il vecchio"}},
    {474, {"Save game", "Sauvegarder", "Speichern", "Guardar", "Salva"}},
    {478, {"Race time", "Temps de course", "Rennzeit", "Tiempo total", "Tempo di gara"}},
    {479, {"Ranking points", "Points de rang", "Rangpunkte", "Puntos de puesto", "Punti classifica"}},
    {480, {"Continue", "Continuer", "Weiter", "Continuar", "Continua"}},
    {493, {"Target", "Objectif", "Ziel", "Objetivo", "Obiettivo"}},
    {494, {"Difference", "Écart", "Abstand", "Diferencia", "Distacco"}},
    {495, {"Beaten!", "Battu !", "Geschafft!", "¡Superado!", "Battuto!"}},
    {496, {"Not beaten", "Pas battu", "Nicht geschafft", "No superado", "Non battuto"}},
    {497, {"New record", "Nouveau record", "Neuer Rekord", "Nuevo récord", "Nuovo record"}},
    {498, {"Gates", "Portes", "Tore", "Puertas", "Porte"}},
    {499, {"Gate missed!", "Porte manquée !", "Tor verpasst!", "¡Puerta fallada!", "Porta mancata!"}},
    {500, {"Pickups", "Objets", "Gesammelt", "Objetos", "Oggetti"}},
    {501, {"Distance", "Distance", "Strecke", "Distancia", "Distanza"}},
    {502, {"Needed", "Requis", "Nötig", "Necesarios", "Richiesti"}},
    {503, {"Player 1", "Joueur 1", "Spieler 1", "Jugador 1", "Giocatore 1"}},
    {504, {"Player 2", "Joueur 2", "Spieler 2", "Jugador 2", "Giocatore 2"}},
    {505, {"Winner", "Vainqueur", "Sieger", "Ganador", "Vincitore"}},
    {506, {"Quit", "Quitter", "Beenden", "Salir", "Esci"}},
    {507, {"Locked", "Verrouillé", "Gesperrt", "Bloqueado", "Bloccato"}},
    {508, {"Game options", "Réglages", "Spieloptionen", "Ajustes", "Impostazioni"}},
    {509, {"Fast game", "Jeu rapide", "Schnelles Spiel", "Juego rápido", "Gioco veloce"}},
    {510, {"Fast game on", "Jeu rapide oui", "Schnelles Spiel an", "Juego rápido sí", "Gioco veloce sì"}},
    {511, {"Fast game off", "Jeu rapide non", "Schnelles Spiel aus", "Juego rápido no", "Gioco veloce no"}},
    {512, {"Camera roll", "Roulis caméra", "Kamera neigen", "Giro de cámara", "Rollio camera"}},
    {513, {"Camera roll on", "Roulis caméra oui", "Kamera neigen an", "Giro de cámara sí", "Rollio camera sì"}},
    {514, {"Camera roll off", "Roulis caméra non", "Kamera neigen aus", "Giro de cámara no", "Rollio camera no"}},
    {515, {"Homing shots", "Tirs guidés", "Zielsuchende Schüsse", "Disparos guiados", "Colpi guidati"}},
    {516, {"Homing shots on", "Tirs guidés oui", "Zielsuche an", "Disparos guiados sí", "Colpi guidati sì"}},
    {517, {"Homing shots off", "Tirs guidés non", "Zielsuche aus", "Disparos guiados no", "Colpi guidati no"}},
    {518, {"Night look", "Vue de nuit", "Nachtsicht", "Vista nocturna", "Vista notturna"}},
    {519, {"Night look on", "Vue de nuit oui", "Nachtsicht an", "Vista nocturna sí", "Vista notturna sì"}},
    {520, {"Night look off", "Vue de nuit non", "Nachtsicht aus", "Vista nocturna no", "Vista notturna no"}},
    {521, {"Controls", "Commandes", "Steuerung", "Controles", "Comandi"}},
    {522, {"Steer", "Diriger", "Lenken", "Girar", "Sterza"}},
    {523, {"Speed up", "Accélérer", "Gas geben", "Acelerar", "Accelera"}},
    {524, {"Brake", "Freiner", "Bremsen", "Frenar", "Frena"}},
    {525, {"Use item", "Objet", "Gegenstand", "Usar objeto", "Usa oggetto"}},
    {526, {"Arrows: steer", "Flèches : diriger", "Pfeile: lenken", "Flechas: girar", "Frecce: sterza"}},
    {527, {"Space: use an item", "Espace : objet", "Leertaste: Gegenstand", "Espacio: objeto", "Spazio: oggetto"}},
    {528, {"Esc: pause", "Échap : pause", "Esc: Pause", "Esc: pausa", "Esc: pausa"}},
    {529, {"Player", "Joueur", "Spieler", "Jugador", "Giocatore"}},
    {530, {"Ready", "Prêt", "Bereit", "Listo", "Pronto"}},
    {531, {"Not ready", "Pas prêt", "Nicht bereit", "No listo", "Non pronto"}},
    {532, {"SLOT ONE", "FICHIER UN", "PLATZ EINS", "RANURA UNO", "SPAZIO UNO"}},
    {533, {"SLOT TWO", "FICHIER DEUX", "PLATZ ZWEI", "RANURA DOS", "SPAZIO DUE"}},
    {534, {"SLOT THREE", "FICHIER TROIS", "PLATZ DREI", "RANURA TRES", "SPAZIO TRE"}},
    {535, {"SLOT FOUR", "FICHIER QUATRE", "PLATZ VIER", "RANURA CUATRO", "SPAZIO QUATTRO"}},
    {536, {"SLOT FIVE", "FICHIER CINQ", "PLATZ FÜNF", "RANURA CINCO", "SPAZIO CINQUE"}},
    {537, {"SLOT SIX", "FICHIER SIX", "PLATZ SECHS", "RANURA SEIS", "SPAZIO SEI"}},
    {538, {"Type your name", "Entrez votre nom", "Name eingeben", "Escribe tu nombre", "Scrivi il nome"}},
    {539, {"Save in which slot?", "Quel fichier ?", "Welcher Platz?", "¿Qué ranura?", "Quale spazio?"}},
    {540, {"Slot", "Fichier", "Platz", "Ranura", "Spazio"}},
    {541, {"Empty", "Vide", "Leer", "Vacío", "Vuoto"}},
    {542, {"Racer", "Pilote", "Fahrerin", "Piloto", "Pilota"}},
    {543, {"Racer", "Pilote", "Fahrer", "Piloto", "Pilota"}},
    {545, {"Racer", "Pilote", "Fahrer", "Piloto", "Pilota"}},
    {546, {"Ranking", "Classement", "Rangliste", "Clasificación", "Classifica"}},
    {547, {"Unlocked!", "Débloqué !", "Freigeschaltet!", "¡Desbloqueado!", "Sbloccato!"}},
    {550, {"Well done!", "Bravo !", "Gut gemacht!", "¡Bien hecho!", "Ben fatto!"}},
    {553, {"Try harder!", "Encore un effort !", "Streng dich an!", "¡Esfuérzate!", "Impegnati!"}},
    {561, {"Brightness", "Luminosité", "Helligkeit", "Brillo", "Luminosità"}},
    {562, {"Display", "Affichage", "Anzeige", "Pantalla", "Schermo", "Screen"}},
    {563, {"Save file", "Sauvegarde", "Spielstand", "Partida guardada", "Salvataggio"}},
    {574, {"Grand finale", "Grande finale", "Großes Finale", "Gran final", "Gran finale"}},
    {576, {"Win every race of the finale", "Gagnez toute la finale", "Gewinne das ganze Finale",
           "Gana toda la final", "Vinci tutta la finale"}},
};

// The end roll's lines (32-109): a heading, then three names, in turn.
static const char *const rollHeadings[][SAMPLE_LANGUAGES - 1] = {
    {"Design", "Conception", "Entwurf", "Diseño", "Progetto"},
    {"Programming", "Programmation", "Programmierung", "Programación", "Programmazione"},
    {"Art", "Graphismes", "Grafik", "Gráficos", "Grafica"},
    {"Sound", "Son", "Ton", "Sonido", "Suono"},
    {"Testing", "Essais", "Tests", "Pruebas", "Collaudo"},
    {"Thanks", "Merci", "Danke", "Gracias", "Grazie"},
};
static const char *const rollNames[] = {"Ada Quill", "Bram Otter", "Cleo Fern", "Dario Moss",
                                        "Elin Bark", "Fenn Reed", "Gus Pebble"};
// Challenge texts (268-411): a name, then three lines of description.
static const char *const challengeWords[4][SAMPLE_LANGUAGES - 1] = {
    {"Challenge %d", "Défi %d", "Aufgabe %d", "Desafío %d", "Sfida %d"},
    {"Win the race", "Gagnez la course", "Gewinne das Rennen", "Gana la carrera", "Vinci la gara"},
    {"Finish in the top three", "Finissez dans les trois", "Komm unter die ersten drei", "Acaba entre los tres primeros",
     "Arriva tra i primi tre"},
    {"Beat the target time", "Battez le temps à battre", "Schlage die Zielzeit", "Supera el tiempo", "Batti il tempo"},
};

// A text of language l (0 English, 1-4 French..Italian, 5 US English) as UTF-8.
static std::string TextFor(int id, int l)
{
    static const char marks[SAMPLE_LANGUAGES] = {'T', 'F', 'G', 'S', 'I', 'U'};
    int column = l == 5 ? 0 : l;
    for (const SampleText &t : sampleTexts)
        if (t.id == id)
            return l == 5 && t.words[5] ? t.words[5] : t.words[column];
    char line[96];
    if (id >= 32 && id < 110) {
        int k = id - 32;
        if (k % 4 == 0)
            return rollHeadings[(k / 4) % 6][column];
        return rollNames[(k * 3 + k / 4) % 7];
    }
    if (id >= 268 && id <= 411) {
        int k = id - 268;
        snprintf(line, sizeof(line), challengeWords[k % 4][column], k / 4 + 1);
        return line;
    }
    snprintf(line, sizeof(line), "%c%d", marks[l], id);
    return line;
}

// Appends a UTF-8 text as Latin-1 units; 0 when a character lies beyond Latin-1.
static int AppendLatin1(std::string &out, const std::string &utf8)
{
    std::string units;
    for (size_t i = 0; i < utf8.size(); i++) {
        unsigned c = (unsigned char)utf8[i];
        if (c >= 0x80) {
            if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size() || c > 0xC3)
                return 0;
            c = ((c & 0x1F) << 6) | ((unsigned char)utf8[++i] & 0x3F);
        }
        units += (char)c;
        units += '\0';
    }
    uint16_t length = (uint16_t)(units.size() / 2);
    out.append((const char *)&length, 2);
    out += units;
    return 1;
}

// The bytes of language l's file.
static int LanguageFileBytes(int l, std::string &bytes)
{
    std::string body;
    bytes.assign(4 * SAMPLE_TEXTS, '\0');
    for (int id = 0; id < SAMPLE_TEXTS; id++) {
        int32_t offset = (int32_t)(4 * SAMPLE_TEXTS + body.size());
        memcpy(&bytes[4 * id], &offset, 4);
        if (!AppendLatin1(body, TextFor(id, l))) {
            fprintf(stderr, "sampledata: text %d of language %d is not Latin-1\n", id, l);
            return 0;
        }
    }
    bytes += body;
    return bytes.size() <= LANGUAGE_FILE_MAX;
}

int SampleWriteLanguageTexts(const char *root)
{
    static const char *files[SAMPLE_LANGUAGES] = {"/font/english.dat", "/font/french.dat",  "/font/german.dat",
                                                  "/font/spanish.dat", "/font/italian.dat", "/font/usa.dat"};
    for (int l = 0; l < SAMPLE_LANGUAGES; l++) {
        std::string bytes;
        char path[1024];
        if (!LanguageFileBytes(l, bytes) || !PlatPathJoin(path, sizeof(path), root, files[l]))
            return 0;
        SampleMakeFolders(path);
        if (!PlatFileWriteWhole(path, bytes.data(), (long)bytes.size()))
            return 0;
    }
    return 1;
}
