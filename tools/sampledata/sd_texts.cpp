// sd_texts.cpp -- the language tables under font/: english.dat, usa.dat,
// french.dat, german.dat, spanish.dat and italian.dat. Each holds texts 0 to
// 599: an int32 offset a text, then at each offset an int16 length and that
// many 16-bit units (Latin-1 codes). Every text a page, the head-up display,
// the results, the challenges or the end roll shows has wording that says
// what it is shown for; the others show their number ("T123", "F123" ... by
// language), so a missing text is plain on screen. The wording below is UTF-8
// and is written as Latin-1.
#include "sampledata.h"

#include "plat_files.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>

// Text ids run from 0 to SAMPLE_TEXTS - 1; a table entry with an id of 600 or more would never be
// written, as LanguageFileBytes stops there. LANGUAGE_FILE_MAX bounds the whole file: 2400 bytes
// of offsets and 1200 of lengths leave 29168 bytes, or 14584 characters a language.
// SAMPLE_LANGUAGES counts US English, for which the tables sized SAMPLE_LANGUAGES - 1 have no
// column.
enum { SAMPLE_TEXTS = 600, LANGUAGE_FILE_MAX = 32768, SAMPLE_LANGUAGES = 6 };

// Columns: English, French, German, Spanish, Italian, then US English where it differs.
struct SampleText {
    int id;
    // A column left out is a null pointer. That is allowed for the sixth only: TextFor tests it
    // and falls back to English, while it hands the first five to std::string unchecked. An empty
    // string is not null, so it counts as wording.
    const char *words[SAMPLE_LANGUAGES];
};

// TextFor searches this table before the others and takes the first match, so an id listed here
// takes its wording from here even if a table below has it too. The rows need no order. Text 110
// is listed with empty strings so that it is blank in each language and not shown as its number.
// Strings go out as they stand: 495 keeps the space at its end. One character outside Latin-1
// makes LanguageFileBytes refuse the whole file.
static const SampleText sampleTexts[] = {
    {5, {"Menu data is damaged", "Menu endommagé", "Menüdaten beschädigt", "Menú dañado", "Menu danneggiato"}},
    {6, {"Paused", "Pause", "Pause", "Pausa", "Pausa"}},
    {9, {"Audio", "Son", "Ton", "Sonido", "Audio", "Sound"}},
    {12, {"Leave race", "Quitter la course", "Rennen verlassen", "Abandonar", "Abbandona"}},
    {13, {"Select", "Valider", "Auswahl", "Elegir", "Scegli"}},
    {14, {"Back", "Retour", "Zurück", "Atrás", "Indietro"}},
    {15, {"Continue", "Continuer", "Weiter", "Seguir", "Continua"}},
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
          "Una carrera a escala de insecto", "Una corsa tra gli insetti", "A kart race at bug scale"}},
    {28, {"Six racers, thirty courses", "Six pilotes, trente circuits", "Sechs Fahrer, dreißig Strecken",
          "Seis pilotos, treinta pistas", "Sei piloti, trenta piste"}},
    {29, {"Made with sample data", "Fait avec des données d'essai", "Mit Beispieldaten gemacht",
          "Hecho con datos de muestra", "Fatto con dati di esempio"}},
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
    {135, {"Target", "Objectif", "Ziel", "Objetivo", "Obiettivo"}},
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
    {231, {"Pts", "Pts", "Pkt.", "Ptos", "Pti"}},
    {236, {"Points to win", "Points à gagner", "Punkte zu holen", "Puntos en juego", "Punti in palio"}},
    {237, {"Points won", "Points gagnés", "Punkte geholt", "Puntos ganados", "Punti vinti"}},
    {238, {"Best", "Record", "Bestwert", "Mejor", "Record"}},
    {239, {"Target time", "Temps à battre", "Zielzeit", "Tiempo objetivo", "Tempo da battere"}},
    {240, {"None", "Aucun", "Keine", "Ninguno", "Nessuno"}},
    {241, {"Rank to enter", "Rang requis", "Nötiger Rang", "Puesto necesario", "Posto richiesto"}},
    {242, {"Well done!", "Bravo !", "Gut gemacht!", "¡Bien hecho!", "Ben fatto!"}},
    {243, {"This race", "Cette course", "Dieses Rennen", "Esta carrera", "Questa gara"}},
    {244, {"Not this time", "Pas cette fois", "Diesmal nicht", "Esta vez no", "Non questa volta"}},
    {245, {"Leave the race?", "Quitter la course ?", "Rennen verlassen?", "¿Abandonar?", "Abbandonare?"}},
    {246, {"Restart", "Recommencer", "Neu starten", "Reiniciar", "Ricomincia"}},
    {247, {"Challenge", "Défi", "Aufgabe", "Desafío", "Sfida"}},
    {261, {"Player", "Joueur", "Spieler", "Jugador", "Giocatore"}},
    {262, {"wins!", "gagne !", "gewinnt!", "gana", "vince!"}},
    {263, {"Loading", "Chargement", "Lädt", "Cargando", "Caricamento"}},
    {264, {"Press a button to play", "Appuyez sur un bouton", "Drücke eine Taste", "Pulsa un botón", "Premi un tasto",
           "Push a button to play"}},
    {265, {"Back to the title", "Retour au titre", "Zum Titel", "Volver al título", "Torna al titolo"}},
    {266, {"Back to the title?", "Retour au titre ?", "Zum Titel?", "¿Volver al título?", "Tornare al titolo?"}},
    {393, {"Win it to see the end", "Gagnez-la pour voir la fin", "Gewinne es und sieh das Ende",
           "Gánala para ver el final", "Vincila per vedere la fine"}},
    {395, {"Fly and collect 200 pickups", "Volez et ramassez 200 objets", "Fliege und sammle 200 Teile",
           "Vuela y recoge 200 objetos", "Vola e raccogli 200 oggetti"}},
    {396, {"Flying time trial", "Contre-la-montre en vol", "Zeitflug", "Contrarreloj aérea", "Cronometro in volo"}},
    {397, {"Your best run comes back as your ghost", "Votre meilleur tour revient en fantôme",
           "Dein bester Lauf fährt als Geist mit", "Tu mejor carrera vuelve como fantasma",
           "La tua corsa migliore torna come fantasma"}},
    {400, {"Each missed gate adds 2 seconds to your time", "Chaque porte manquée ajoute 2 secondes",
           "Jedes verpasste Tor kostet 2 Sekunden", "Cada puerta fallada suma 2 segundos",
           "Ogni porta mancata aggiunge 2 secondi"}},
    {402, {"Jump and spin in the air for a boost", "Sautez et tournez pour prendre de la vitesse",
           "Springe und drehe dich für mehr Tempo", "Salta y gira para ganar velocidad",
           "Salta e gira per prendere velocità"}},
    {403, {"The grand finale, on foot", "La grande finale, à pied", "Das große Finale, zu Fuß", "La gran final, a pie",
           "La gran finale, a piedi"}},
    {404, {"Kart time trial", "Contre-la-montre en kart", "Kart-Zeitfahren", "Contrarreloj en kart",
           "Cronometro in kart"}},
    {406, {"Time trial on foot", "Contre-la-montre à pied", "Zeitlauf zu Fuß", "Contrarreloj a pie",
           "Cronometro a piedi"}},
    {407, {"Your best run comes back as your ghost", "Votre meilleur tour revient en fantôme",
           "Dein bester Lauf fährt als Geist mit", "Tu mejor carrera vuelve como fantasma",
           "La tua corsa migliore torna come fantasma"}},
    {408, {"Your best run comes back as your ghost", "Votre meilleur tour revient en fantôme",
           "Dein bester Lauf fährt als Geist mit", "Tu mejor carrera vuelve como fantasma",
           "La tua corsa migliore torna come fantasma"}},
    {410, {"Your best run comes back as your ghost", "Votre meilleur tour revient en fantôme",
           "Dein bester Lauf fährt als Geist mit", "Tu mejor carrera vuelve como fantasma",
           "La tua corsa migliore torna come fantasma"}},
    {411, {"Finish first for all the points", "Finissez premier pour tous les points", "Gewinne für alle Punkte",
           "Gana para llevarte todos los puntos", "Vinci per avere tutti i punti"}},
    {413, {"Change racer", "Changer de pilote", "Fahrer wechseln", "Cambiar piloto", "Cambia pilota"}},
    {425, {"Wrong way!", "Mauvais sens !", "Falsche Richtung!", "¡Sentido contrario!", "Senso vietato!"}},
    {429, {"Pell", "Pell", "Pell", "Pell", "Pell"}},
    {430, {"Rilla", "Rilla", "Rilla", "Rilla", "Rilla"}},
    {431, {"Dovra", "Dovra", "Dovra", "Dovra", "Dovra"}},
    {432, {"Gossel", "Gossel", "Gossel", "Gossel", "Gossel"}},
    {433, {"Velkor", "Velkor", "Velkor", "Velkor", "Velkor"}},
    {434, {"Hanrik", "Hanrik", "Hanrik", "Hanrik", "Hanrik"}},
    {462, {"No saved games found", "Aucune partie trouvée", "Keine Spielstände gefunden", "No hay partidas", "Nessuna partita trovata"}},
    {463, {"Save file damaged: nothing loaded", "Fichier abîmé : rien chargé", "Datei kaputt: nichts geladen",
           "Archivo dañado: nada cargado", "File guasto: niente caricato"}},
    {464, {"Damaged file kept: not saved", "Fichier abîmé gardé : non sauvé", "Datei defekt, bleibt: ungesichert",
           "Dañado, se conserva: no guardado", "File guasto: tenuto, non salvato"}},
    {465, {"Write failed: the old file kept", "Écriture ratée : ancien gardé", "Schreibfehler: alte Datei bleibt",
           "Error al escribir: se conserva", "Errore: tenuto il vecchio"}},
    {466, {"Write failed: no file saved", "Écriture ratée : aucun fichier", "Schreibfehler: keine Datei",
           "Error al escribir: sin archivo", "Errore: nessun file salvato"}},
    {467, {"No folder for saved games", "Pas de dossier de parties", "Kein Ordner für Spielstände",
           "No hay carpeta de partidas", "Manca la cartella dei salvataggi"}},
    {468, {"kivo.sav is not a file: untouched", "kivo.sav : pas un fichier, intact", "kivo.sav: keine Datei, unberührt",
           "kivo.sav: no es archivo, intacto", "kivo.sav non è un file: intatto"}},
    {469, {"Save file unreadable: untouched", "Fichier illisible : intact", "Datei nicht lesbar: unberührt",
           "Archivo ilegible: intacto", "File illeggibile: intatto"}},
    {474, {"Save game", "Sauvegarder", "Speichern", "Guardar", "Salva"}},
    // the results' header in every kind of race, beside the place in a race
    // for places (also of a racer out of time)
    {478, {"Result", "Résultat", "Ergebnis", "Resultado", "Risultato"}},
    {479, {"Points won", "Points gagnés", "Punkte geholt", "Puntos ganados", "Punti vinti"}},
    {480, {"Standings", "Classement", "Wertung", "Clasificación", "Classifica"}},
    {493, {"Total", "Total", "Gesamt", "Total", "Totale"}},
    {494, {"Time to spare", "Avance", "Vorsprung", "Margen", "Margine"}},
    {495, {"Failed: ", "Échec : ", "Verfehlt: ", "Fallado: ", "Fallito: "}},
    {496, {"Gate missed!", "Porte manquée !", "Tor verpasst!", "¡Puerta fallada!", "Porta mancata!"}},
    {497, {"too many gates missed", "trop de portes manquées", "zu viele Tore verpasst", "demasiadas puertas falladas",
           "troppe porte mancate"}},
    {498, {"Gate passed!", "Porte passée !", "Tor geschafft!", "¡Puerta superada!", "Porta superata!"}},
    {499, {"Clean run!", "Sans faute !", "Fehlerfrei!", "¡Sin fallos!", "Senza errori!"}},
    {500, {"Each missed gate costs 2 seconds; five end the run",
           "Chaque porte manquée coûte 2 secondes ; cinq et c'est fini",
           "Jedes verpasste Tor kostet 2 Sekunden, fünf beenden den Lauf",
           "Cada puerta fallada suma 2 segundos; cinco y se acabó",
           "Ogni porta mancata costa 2 secondi; cinque e sei fuori"}},
    {501, {"Distance", "Distance", "Strecke", "Distancia", "Distanza"}},
    {502, {"To collect", "À ramasser", "Zu sammeln", "A recoger", "Da raccogliere"}},
    {503, {"Player 1", "Joueur 1", "Spieler 1", "Jugador 1", "Giocatore 1"}},
    {504, {"You have two minutes", "Vous avez deux minutes", "Du hast zwei Minuten", "Tienes dos minutos",
           "Hai due minuti"}},
    {505, {"Downhill slalom", "Slalom en descente", "Abfahrtsslalom", "Eslalon de descenso", "Slalom in discesa"}},
    {506, {"Quit game", "Quitter le jeu", "Spiel beenden", "Salir del juego", "Esci dal gioco"}},
    {507, {"???", "???", "???", "???", "???"}},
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
    {526, {"Arrows: steer    A: speed up", "Flèches : diriger    A : accélérer", "Pfeile: lenken    A: Gas",
           "Flechas: girar    A: acelerar", "Frecce: sterza    A: accelera"}},
    {527, {"Z: brake    Space: use an item", "Z : freiner    Espace : objet", "Z: bremsen    Leertaste: Gegenstand",
           "Z: frenar    Espacio: objeto", "Z: frena    Spazio: oggetto"}},
    {528, {"C: camera    P or Esc: pause", "C : caméra    P ou Échap : pause", "C: Kamera    P oder Esc: Pause",
           "C: cámara    P o Esc: pausa", "C: telecamera    P o Esc: pausa"}},
    {529, {"Starting grid", "Grille de départ", "Startaufstellung", "Parrilla", "Griglia"}},
    {530, {"Ready", "Prêt", "Bereit", "Listo", "Pronto"}},
    {531, {"Not ready", "Pas prêt", "Nicht bereit", "No listo", "Non pronto"}},
    {532, {"SLOT 1", "JEU 1", "SPIEL 1", "JUEGO 1", "PARTITA 1"}},
    {533, {"SLOT 2", "JEU 2", "SPIEL 2", "JUEGO 2", "PARTITA 2"}},
    {534, {"SLOT 3", "JEU 3", "SPIEL 3", "JUEGO 3", "PARTITA 3"}},
    {535, {"SLOT 4", "JEU 4", "SPIEL 4", "JUEGO 4", "PARTITA 4"}},
    {536, {"SLOT 5", "JEU 5", "SPIEL 5", "JUEGO 5", "PARTITA 5"}},
    {537, {"SLOT 6", "JEU 6", "SPIEL 6", "JUEGO 6", "PARTITA 6"}},
    {538, {"Type your name", "Entrez votre nom", "Name eingeben", "Escribe tu nombre", "Scrivi il nome"}},
    {539, {"Save in which slot?", "Quel fichier ?", "Welcher Platz?", "¿Qué ranura?", "Quale spazio?"}},
    {540, {"Slot", "Fichier", "Platz", "Ranura", "Spazio"}},
    {541, {"Empty", "Vide", "Leer", "Vacío", "Vuoto"}},
    {542, {"The colony cheers for you!", "La colonie vous acclame !", "Die Kolonie jubelt dir zu!",
           "¡La colonia te aclama!", "La colonia ti acclama!"}},
    {543, {"The fastest legs in the garden!", "Les pattes les plus rapides du jardin !",
           "Die schnellsten Beine im Garten!", "¡Las patas más rápidas del jardín!",
           "Le zampe più veloci del giardino!"}},
    {545, {"A legend of the anthill!", "Une légende de la fourmilière !", "Eine Legende des Ameisenhügels!",
           "¡Una leyenda del hormiguero!", "Una leggenda del formicaio!"}},
    {546, {"Congratulations!", "Félicitations !", "Glückwunsch!", "¡Enhorabuena!", "Congratulazioni!"}},
    {547, {"Every finale won!", "Toutes les finales gagnées !", "Alle Finale gewonnen!", "¡Todas las finales ganadas!",
           "Tutte le finali vinte!"}},
    {550, {"Finish first for all the points", "Finissez premier pour tous les points", "Gewinne für alle Punkte",
           "Gana para llevarte todos los puntos", "Vinci per avere tutti i punti"}},
    {553, {"Jump and spin in the air for a boost", "Sautez et tournez pour prendre de la vitesse",
           "Springe und drehe dich für mehr Tempo", "Salta y gira para ganar velocidad",
           "Salta e gira per prendere velocità"}},
    {561, {"Brightness", "Luminosité", "Helligkeit", "Brillo", "Luminosità"}},
    {562, {"Display", "Affichage", "Anzeige", "Pantalla", "Schermo", "Screen"}},
    {563, {"Save file", "Sauvegarde", "Spielstand", "Partida guardada", "Salvataggio"}},
    {574, {"Finish first for all the points", "Finissez premier pour tous les points", "Gewinne für alle Punkte",
           "Gana para llevarte todos los puntos", "Vinci per avere tutti i punti"}},
    {576, {"Win every race of the finale", "Gagnez toute la finale", "Gewinne das ganze Finale",
           "Gana toda la final", "Vinci tutta la finale"}},
};

// The end roll (texts 32-109) scrolls after the closing lines: two blank
// lines, then blocks of a heading, three names and a blank line.
enum { ROLL_FIRST = 32, ROLL_BLOCKS_FROM = 34, ROLL_END = 110, ROLL_BLOCK_LINES = 5, ROLL_HEADINGS = 15 };
// One row a block, in the order they scroll. Fifteen blocks of five lines fill texts 34 to 108,
// and 109 stays blank; a sixteenth would begin at 109 and have room for its heading alone, as
// ROLL_END cuts the roll there. ROLL_HEADINGS sizes the array, so raising it without adding a row
// leaves null pointers that TextFor would hand to std::string.
static const char *const rollHeadings[ROLL_HEADINGS][SAMPLE_LANGUAGES - 1] = {
    {"Design", "Conception", "Entwurf", "Diseño", "Progetto"},
    {"Programming", "Programmation", "Programmierung", "Programación", "Programmazione"},
    {"Courses", "Circuits", "Strecken", "Circuitos", "Circuiti"},
    {"Racers", "Pilotes", "Fahrer", "Pilotos", "Piloti"},
    {"Art", "Graphismes", "Grafik", "Gráficos", "Grafica"},
    {"Animation", "Animation", "Animation", "Animación", "Animazione"},
    {"Sound", "Son", "Ton", "Sonido", "Suono"},
    {"Music", "Musique", "Musik", "Música", "Musica"},
    {"Menus", "Menus", "Menüs", "Menús", "Menu"},
    {"Tools", "Outils", "Werkzeuge", "Herramientas", "Strumenti"},
    {"Writing", "Textes", "Texte", "Textos", "Testi"},
    {"Translation", "Traduction", "Übersetzung", "Traducción", "Traduzione"},
    {"Testing", "Essais", "Tests", "Pruebas", "Collaudo"},
    {"Production", "Production", "Produktion", "Producción", "Produzione"},
    {"Special thanks", "Remerciements", "Besonderer Dank", "Agradecimientos", "Ringraziamenti"},
};
// TextFor takes these three at a time, round and round. The count of seven is written again there
// as the modulus, so a name added or removed means changing both places. The names are the same in
// every language.
static const char *const rollNames[] = {"Ada Quill", "Bram Otter", "Cleo Fern", "Dario Moss",
                                        "Elin Bark", "Fenn Reed", "Gus Pebble"};

// The challenges' names (on the challenge page, the loading screen and the
// name bar) are their courses' names.
static const char *const courseNames[][SAMPLE_LANGUAGES - 1] = {
    {"The oval", "L'ovale", "Das Oval", "El óvalo", "L'ovale"},                                           // 0: course 2
    {"The old tree", "Le vieil arbre", "Der alte Baum", "El árbol viejo", "Il vecchio albero"},            // 1: 3
    {"The cat flap", "La chatière", "Die Katzenklappe", "La gatera", "La gattaiola"},                     // 2: 4
    {"Treetops", "Les cimes", "Baumkronen", "Las copas", "Le chiome"},                                    // 3: 5
    {"Skate park", "Le skatepark", "Der Skatepark", "El skatepark", "Lo skatepark"},                     // 4: 6
    {"The gorge", "La gorge", "Die Schlucht", "El desfiladero", "La gola"},                               // 5: 7
    {"The monolith", "Le monolithe", "Der Monolith", "El monolito", "Il monolito"},                      // 6: 8
    {"The outcrop", "Le rocher", "Der Felsen", "El peñasco", "Lo sperone"},                              // 7: 9
    {"Garden path", "L'allée", "Der Gartenweg", "El sendero", "Il vialetto"},                             // 8: 11
    {"The bowl", "Le bol", "Die Schüssel", "El cuenco", "La ciotola"},                                    // 9: 12
    {"Spider den", "Chez l'araignée", "Spinnennest", "Nido de arañas", "La tana del ragno"},               // 10: 13
    {"The bicycle", "Le vélo", "Das Fahrrad", "La bicicleta", "La bicicletta"},                          // 11: 14
    {"Dung heap", "Le fumier", "Der Misthaufen", "El estiércol", "Il letamaio"},                          // 12: 15
    {"The city", "La ville", "Die Stadt", "La ciudad", "La città"},                                       // 13: 17
    {"Tree roots", "Les racines", "Die Wurzeln", "Las raíces", "Le radici"},                              // 14: 19
    {"Tree hollow", "Le creux", "Die Baumhöhle", "El hueco", "Il cavo"},                                  // 15: 20
    {"The bark", "L'écorce", "Die Rinde", "La corteza", "La corteccia"},                                  // 16: 21
    {"Skate ramp", "La rampe", "Die Rampe", "La rampa", "La rampa"},                                      // 17: 22
    {"Skate steps", "Les marches", "Die Stufen", "Los escalones", "I gradini"},                           // 18: 24
    {"Half-pipe", "Le half-pipe", "Die Halfpipe", "El half-pipe", "L'half-pipe"},                         // 19: 26
    {"Snowy city", "Ville enneigée", "Schneestadt", "Ciudad nevada", "Città innevata"},                   // 20: 27
    {"Long grass", "Hautes herbes", "Hohes Gras", "Hierba alta", "Erba alta"},                            // 21: 28
    {"The anthill", "La fourmilière", "Der Ameisenhügel", "El hormiguero", "Il formicaio"},               // 22: 29
    {"Over the roofs", "Sur les toits", "Über den Dächern", "Sobre los tejados", "Sopra i tetti"},         // 23: 31
    {"The pond", "La mare", "Der Teich", "El estanque", "Lo stagno"},                                     // 24: 33
    {"Grand finale", "Grande finale", "Großes Finale", "Gran final", "Gran finale"},                      // 25: 34
};
// Ties a text to a row of courseNames, so a course's name is worded once however many challenges
// run on it: row 0, The oval, serves texts 278, 293, 352, 368 and 388.
struct ChallengeName {
    // course is the row, 0 to 25, and not the course number that stands after the colon in that
    // table: row 4 is course 6. It is used as an index without a check.
    int id, course;   // text and row of courseNames
};
// Text 268 gives row 4, "Skate park" in English. Each of the six racers' groups ends on row 25,
// the grand finale. The group comments are for the reader alone, as TextFor looks only at the id.
// A new course belongs at the end of courseNames: put in the middle, it would shift the rows that
// the entries here point to.
static const ChallengeName challengeNames[] = {
    // Pell
    {268, 4}, {270, 1}, {272, 6}, {274, 21}, {276, 3}, {278, 0}, {280, 2}, {282, 25},
    // Rilla
    {284, 6}, {286, 18}, {288, 5}, {290, 14}, {292, 22}, {293, 0}, {295, 9}, {297, 3}, {299, 25},
    // Dovra
    {301, 10}, {303, 24}, {305, 8}, {307, 20}, {308, 19}, {310, 2}, {312, 11}, {314, 7}, {316, 25},
    // Hanrik
    {318, 12}, {320, 8}, {322, 22}, {324, 7}, {326, 23}, {327, 9}, {329, 20}, {331, 3}, {333, 17}, {335, 25},
    // Gossel
    {337, 12}, {339, 9}, {341, 24}, {343, 21}, {344, 10}, {346, 22}, {348, 13}, {350, 8}, {352, 0}, {354, 25},
    // Velkor
    {356, 2}, {358, 7}, {360, 6}, {362, 20}, {364, 12}, {366, 13}, {368, 0}, {370, 24}, {372, 10}, {374, 25},
    // multiplayer
    {376, 4}, {377, 6}, {378, 12}, {379, 20}, {380, 3}, {381, 9}, {382, 16}, {383, 15}, {384, 6}, {385, 8},
    {386, 7}, {388, 0}, {389, 11}, {390, 13}, {391, 22}, {392, 12},
};

// A challenge's own line of description: what it asks, from a pattern and a number.
enum {
    // The values are row numbers of askPatterns, so the two lists must keep the same order; a new
    // kind goes before ASKS, which sizes that table.
    ASK_KART,       // n rivals
    ASK_FLYING,     // n rivals
    ASK_ON_FOOT,    // n rivals
    ASK_DOWNHILL,   // n rivals
    ASK_LAPS,       // a time trial of n laps
    // Has its own wording because the pattern of ASK_LAPS is in the plural. It has no place for a
    // number, so n is 0 in the table and has no effect.
    ASK_ONE_LAP,    // a time trial of one lap
    // Here n is not printed but picks a name from racerNames, so it must be 0 to 5.
    ASK_FINALE,     // the rival is character n
    ASK_SLALOM,
    ASKS
};
// Formats for the snprintf calls in TextFor, which choose the argument by kind and not by
// language. So all five columns of a row must hold the same conversion: %s in the finale row, %d
// in the rows with a count, none in the slalom's row and the one for one lap. A mismatch is
// undefined behaviour, and a per cent sign meant as text would have to be doubled.
static const char *const askPatterns[ASKS][SAMPLE_LANGUAGES - 1] = {
    {"Kart race against %d rivals", "Course de karts contre %d rivaux", "Kartrennen gegen %d Gegner",
     "Carrera de karts contra %d rivales", "Gara di kart contro %d rivali"},
    {"Flying race against %d rivals", "Course en vol contre %d rivaux", "Flugrennen gegen %d Gegner",
     "Carrera aérea contra %d rivales", "Gara in volo contro %d rivali"},
    {"Race on foot against %d rivals", "Course à pied contre %d rivaux", "Laufrennen gegen %d Gegner",
     "Carrera a pie contra %d rivales", "Corsa a piedi contro %d rivali"},
    {"Downhill race against %d rivals", "Descente contre %d rivaux", "Abfahrt gegen %d Gegner",
     "Descenso contra %d rivales", "Discesa contro %d rivali"},
    {"Beat the target time over %d laps", "Battez le temps en %d tours", "Schlage die Zielzeit in %d Runden",
     "Bate el tiempo en %d vueltas", "Batti il tempo in %d giri"},
    {"Beat the target time over one lap", "Battez le temps en un tour", "Schlage die Zielzeit in einer Runde",
     "Bate el tiempo en una vuelta", "Batti il tempo in un giro"},
    {"Beat %s to the line", "Devancez %s sur la ligne", "Sei vor %s im Ziel", "Llega antes que %s",
     "Arriva prima di %s"},
    {"Downhill slalom", "Slalom en descente", "Abfahrtsslalom", "Eslalon de descenso", "Slalom in discesa"},
};
struct ChallengeAsk {
    int id, ask, n;
};
// Grouped by kind and not by id, since the search needs no order. Text 269 goes with the name in
// 268 and reads "Kart race against 3 rivals"; 283 goes with 282 and, with n 4, reads "Beat Velkor
// to the line". ask and n are both used as indexes unchecked, n only in the finale entries.
static const ChallengeAsk challengeAsks[] = {
    {269, ASK_KART, 3},    {271, ASK_KART, 4},    {277, ASK_KART, 5},    {281, ASK_KART, 5},
    {287, ASK_KART, 3},    {291, ASK_KART, 3},    {294, ASK_KART, 3},    {298, ASK_KART, 5},
    {302, ASK_KART, 5},    {309, ASK_KART, 3},    {315, ASK_KART, 3},    {325, ASK_KART, 3},
    {332, ASK_KART, 4},    {342, ASK_KART, 3},    {357, ASK_KART, 3},    {359, ASK_KART, 3},
    {371, ASK_KART, 4},    {373, ASK_KART, 5},    {530, ASK_KART, 3},
    {279, ASK_FLYING, 3},  {353, ASK_FLYING, 3},  {365, ASK_FLYING, 3},
    {296, ASK_ON_FOOT, 4}, {306, ASK_ON_FOOT, 5}, {313, ASK_ON_FOOT, 5}, {328, ASK_ON_FOOT, 5},
    {340, ASK_ON_FOOT, 5}, {349, ASK_ON_FOOT, 5}, {351, ASK_ON_FOOT, 5}, {361, ASK_ON_FOOT, 5},
    {367, ASK_ON_FOOT, 5}, {576, ASK_ON_FOOT, 4},
    {275, ASK_DOWNHILL, 4}, {323, ASK_DOWNHILL, 5}, {330, ASK_DOWNHILL, 5}, {347, ASK_DOWNHILL, 5},
    {285, ASK_LAPS, 3},    {304, ASK_LAPS, 3},    {311, ASK_LAPS, 3},    {334, ASK_LAPS, 3},
    {338, ASK_LAPS, 3},    {289, ASK_ONE_LAP, 0}, {321, ASK_ONE_LAP, 0}, {345, ASK_ONE_LAP, 0},
    {369, ASK_ONE_LAP, 0},
    {283, ASK_FINALE, 4},  {300, ASK_FINALE, 0},  {317, ASK_FINALE, 1},  {336, ASK_FINALE, 3},
    {355, ASK_FINALE, 2},  {375, ASK_FINALE, 5},
    {363, ASK_SLALOM, 0},
};
// Indexed by the n of an ASK_FINALE entry. The order is that of texts 429 to 434, not of the
// groups in challengeNames, where Hanrik comes before Gossel: text 336 has n 3 and names Gossel.
// The names are spelt out both here and in sampleTexts, so a changed name must be changed in both.
static const char *const racerNames[6] = {"Pell", "Rilla", "Dovra", "Gossel", "Velkor", "Hanrik"};

// A text of language l (0 English, 1-4 French..Italian, 5 US English) as UTF-8.
static std::string TextFor(int id, int l)
{
    // Indexed by l and not by column, so US English shows U before the number where English shows
    // T.
    static const char marks[SAMPLE_LANGUAGES] = {'T', 'F', 'G', 'S', 'I', 'U'};
    // US English has no column of its own in the tables of five, so it reads the English one;
    // languages 0 to 4 use the column of their own number.
    int column = l == 5 ? 0 : l;
    // For US English, text 9 gives "Sound" from the sixth column, while text 12 has no sixth and
    // gives the English "Leave race".
    for (const SampleText &t : sampleTexts)
        if (t.id == id)
            return l == 5 && t.words[5] ? t.words[5] : t.words[column];
    for (const ChallengeName &c : challengeNames)
        if (c.id == id)
            return courseNames[c.course][column];
    // Holds one finished line. snprintf cuts a longer one to 95 bytes, and a cut in the middle of
    // a two-byte character would make AppendLatin1 refuse the text, so patterns and names must
    // stay within that.
    char line[96];
    for (const ChallengeAsk &a : challengeAsks)
        if (a.id == id) {
            // The argument's type must match the conversion in the pattern, a string for the
            // finale's %s and an int for %d, so the two cases cannot share a call. Where a pattern
            // has no conversion, the extra argument is ignored, as C allows.
            if (a.ask == ASK_FINALE)
                snprintf(line, sizeof(line), askPatterns[a.ask][column], racerNames[a.n]);
            else
                snprintf(line, sizeof(line), askPatterns[a.ask][column], a.n);
            return line;
        }
    // The roll's texts are worked out and not listed. The range takes in the two blank lines
    // before the first block, 32 and 33, and the blank last line, 109.
    if (id >= ROLL_FIRST && id < ROLL_END) {
        // Text 39 has k = 5, so block 1, row 0: the heading "Programming". Text 40 has row 1, a
        // name, and text 43 has k = 9, row 4: the blank line that closes the block.
        int k = id - ROLL_BLOCKS_FROM, block = k / ROLL_BLOCK_LINES, row = k % ROLL_BLOCK_LINES;
        // k is -2 and -1 for texts 32 and 33. Division rounds towards zero, so their block is 0
        // and not negative; without the test on k their negative rows would go on to the name
        // table and index before its start. Text 109 gives block 15, one past the last heading.
        if (k < 0 || block >= ROLL_HEADINGS || row == ROLL_BLOCK_LINES - 1)
            return "";
        if (row == 0)
            return rollHeadings[block][column];
        // row is 1 to 3 here. Block 0 takes names 1, 2 and 3, block 1 takes 4, 5 and 6, and block
        // 2, from 7, 8 and 9, wraps to 0, 1 and 2. Three numbers in a row stay different modulo 7,
        // so no block shows a name twice.
        return rollNames[(block * 3 + row) % 7];
    }
    // Nothing above covered the id: text 0 comes out as T0 in English and F0 in French.
    snprintf(line, sizeof(line), "%c%d", marks[l], id);
    return line;
}

// Appends a UTF-8 text as Latin-1 units; 0 when a character lies beyond Latin-1.
static int AppendLatin1(std::string &out, const std::string &utf8)
{
    // Collected apart from out, so a text refused half way leaves out as it was.
    std::string units;
    for (size_t i = 0; i < utf8.size(); i++) {
        unsigned c = (unsigned char)utf8[i];
        if (c >= 0x80) {
            // Latin-1 ends at U+00FF, which is C3 BF in UTF-8, so a lead byte above C3 means a
            // character that does not fit, such as the French oe ligature, C5 93. The first test
            // refuses longer forms, such as the three bytes of a typographic apostrophe, and a
            // stray second byte. The middle one refuses a string that stops after its lead byte,
            // before the line below would read on.
            if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size() || c > 0xC3)
                return 0;
            // Five bits come from the first byte and six from the second: é is C3 A9, so 3 << 6 |
            // 0x29 = 0xE9. The ++i uses up the second byte; otherwise the loop would meet it on
            // its own and refuse the text.
            c = ((c & 0x1F) << 6) | ((unsigned char)utf8[++i] & 0x3F);
        }
        // Low byte first; the high byte is always 0, since c is at most 0xFF here.
        units += (char)c;
        units += '\0';
    }
    // Counts units, not bytes: "Oui" fills six bytes of units and has length 3. A text too long
    // for 16 bits would take at least 131072 bytes, so the size test in LanguageFileBytes would
    // refuse the file that held it.
    uint16_t length = (uint16_t)(units.size() / 2);
    // The length goes out in the machine's own byte order, as the offsets do; on a little-endian
    // machine that agrees with the units, which are laid low byte first by hand.
    out.append((const char *)&length, 2);
    out += units;
    return 1;
}

// The bytes of language l's file.
static int LanguageFileBytes(int l, std::string &bytes)
{
    std::string body;
    // The table has its full 2400 bytes from the start, so each offset can be put straight into
    // its place. assign also drops whatever the caller's string held.
    bytes.assign(4 * SAMPLE_TEXTS, '\0');
    for (int id = 0; id < SAMPLE_TEXTS; id++) {
        // Counted from the start of the file, and taken before the text joins body. Text 0 lies at
        // 2400; in English it is "T0", 2 bytes of length and 4 of units, so text 1 lies at 2406.
        // Each record has an even size, so the offsets stay even, though not always multiples of
        // four.
        int32_t offset = (int32_t)(4 * SAMPLE_TEXTS + body.size());
        memcpy(&bytes[4 * id], &offset, 4);
        // One character that does not fit gives up the whole language. The message gives the id
        // and the language number as TextFor counts them, 1 for French, so that the wording can be
        // found.
        if (!AppendLatin1(body, TextFor(id, l))) {
            fprintf(stderr, "sampledata: text %d of language %d is not Latin-1\n", id, l);
            return 0;
        }
    }
    // The offsets already allow for the table, so body must follow it directly, with nothing in
    // between.
    bytes += body;
    return bytes.size() <= LANGUAGE_FILE_MAX;
}

// Writes the six files under root in turn and returns 1, or 0 at the first that fails. Files
// written before that stay, so after a 0 some languages can be new while the rest are missing or
// left from an earlier run.
int SampleWriteLanguageTexts(const char *root)
{
    // The order is that of l in TextFor, with US English last; a path in the wrong place would put
    // one language's texts into another's file.
    static const char *files[SAMPLE_LANGUAGES] = {"/font/english.dat", "/font/french.dat",  "/font/german.dat",
                                                  "/font/spanish.dat", "/font/italian.dat", "/font/usa.dat"};
    for (int l = 0; l < SAMPLE_LANGUAGES; l++) {
        std::string bytes;
        char path[1024];
        // The bytes are built and the path joined before the disk is touched for this language, so
        // wording that is refused makes no folder and no file.
        if (!LanguageFileBytes(l, bytes) || !PlatPathJoin(path, sizeof(path), root, files[l]))
            return 0;
        // No result is looked at here: the write that follows decides whether this language
        // succeeded.
        SampleMakeFolders(path);
        // The size is at most LANGUAGE_FILE_MAX by now, so the cast to long loses nothing. It has
        // to be passed, as the bytes are full of zeros and cannot be measured as a C string.
        if (!PlatFileWriteWhole(path, bytes.data(), (long)bytes.size()))
            return 0;
    }
    return 1;
}
