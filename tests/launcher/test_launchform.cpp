// test_launchform.cpp -- the launcher's form driven without a window: its
// texts in five languages, which menu shows, hover and clicks, and the
// actions (language, detail level, play and the set-up modes, readme,
// install and uninstall from a disc in a scratch folder).
#include "launch_fixture.h"

#include "launchform.h"
#include "launchtexts.h"
#include "launchwindow.h"
#include "plat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Drives the launcher's global form in this process by calling its pointer functions with label
// coordinates, then reads back captions, visible menus, lit labels, the settings store and what
// fake programs recorded. A typical test writes the store, loads the form so that it picks the
// settings up, clicks, and waits for children before it reads a record. The form is shared state,
// so a change made to the store by hand counts only after another load. The last test runs the
// real launcher program instead, because its lock works between processes.
class LaunchForm : public LaunchTest {
protected:
    // Loads the form as the program does; 1 when it loaded.
    int Load() { return FormLoad(); }
    const FormLabel &Label(int menu, int index) { return Form1.menus[menu].labels[index]; }
    // A menu counts as visible when its labels are, and they must agree: some shown and some
    // hidden fails the test, though the menu is then still reported as visible.
    int MenuVisible(int menu)
    {
        int shown = 0;
        for (int i = 0; i < Form1.menus[menu].count; i++)
            shown += Label(menu, i).visible;
        EXPECT_TRUE(shown == 0 || shown == Form1.menus[menu].count) << "menu " << menu << " half shown";
        return shown != 0;
    }
    // One digit for each menu in numeric order, so "00100" means that only menu 2, the main one,
    // is showing.
    std::string VisibleMenus()
    {
        std::string out;
        for (int m = 0; m < MENU_COUNT; m++)
            out += MenuVisible(m) ? '1' : '0';
        return out;
    }
    // The centre of a label, for the pointer.
    void PointAt(int menu, int index)
    {
        const FormLabel &l = Label(menu, index);
        LaunchPointerMove(l.left + l.width / 2, l.top + l.height / 2);
    }
    // The pointer is moved there first, as a real one would be, so a click also lights the label.
    // Press and release both fall on its centre, because a click needs both on the same label.
    void Click(int menu, int index)
    {
        PointAt(menu, index);
        const FormLabel &l = Label(menu, index);
        LaunchPointerButton(1, l.left + l.width / 2, l.top + l.height / 2);
        LaunchPointerButton(0, l.left + l.width / 2, l.top + l.height / 2);
    }
    // "menu:index" of every lit label.
    std::string Lit()
    {
        std::string out;
        for (int m = 0; m < MENU_COUNT; m++)
            for (int i = 0; i < Form1.menus[m].count; i++) {
                const FormLabel &l = Label(m, i);
                // A lit label is marked twice, by pure green and by a larger or smaller point
                // size, and the two must change together; the check covers hidden labels as well.
                int green = l.colour.red == 0 && l.colour.green == 255 && l.colour.blue == 0;
                EXPECT_EQ(green, l.points == LABEL_POINTS_LIT) << m << ":" << i;
                if (green)
                    out += (out.empty() ? "" : " ") + std::to_string(m) + ":" + std::to_string(i);
            }
        return out;
    }
};

TEST_F(LaunchForm, TextsInFiveLanguages)
{
    struct Case {
        const char *code;
        const char *install, *exit, *play, *uninstall, *configure, *videoMode, *back, *high, *insertDisc;
    } cases[] = {
        {"9", "Install", "Exit", "Play", "Uninstall", "Configure Game Settings", "Set Video Mode", "Back", "High",
         "Please insert the Tarnwick CD into your CDRom Drive."},
        {"1036", "Installer", "Quitter", "Jouer", "Désinstaller", "Options", "Configurer mode vidéo", "Retour", "Elevé",
         "Insérez le CD-Rom de Morvelle dans votre lecteur de CD-Rom."},
        {"7", "Installieren", "Beenden", "Spielen", "Deinstallieren", "Spieleinstellungen konfigurieren",
         "Grafikmodus wählen", "Zurück", "Hoch", "Bitte legen Sie die Tarnwick-CD in Ihr CD-ROM-Laufwerk ein."},
        {"10", "Instalar", "Salir", "Jugar", "Desinstalar", "Configuraciones del juego", "Establecer modo gráfico",
         "Volver", "Alto", "Introduce el CD Quorrin en la unidad de CDRom."},
        {"16", "Installa", "Esci", "Gioca", "Rimuovi", "Configura opzioni", "Imposta modalità video", "Indietro",
         "Elevato", "Inserisci il CD di Telvaro nel lettore CD-ROM."},
        // anything else is English
        {"ENG", "Install", "Exit", "Play", "Uninstall", "Configure Game Settings", "Set Video Mode", "Back", "High",
         "Please insert the Tarnwick CD into your CDRom Drive."},
        {"9999", "Install", "Exit", "Play", "Uninstall", "Configure Game Settings", "Set Video Mode", "Back", "High",
         "Please insert the Tarnwick CD into your CDRom Drive."},
    };
    const char *names[] = {"English", "Français", "Deutsch", "Español", "Italiano"};
    for (const Case &c : cases) {
        // Status 2 is the installed state, but the captions of every menu are checked, since
        // loading fills in hidden menus too.
        WriteGameSettings({{"installstatus", "2"}, {"language", c.code}});
        ASSERT_EQ(Load(), 1);
        EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 0).caption, c.install) << c.code;
        EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 1).caption, c.exit) << c.code;
        EXPECT_STREQ(Label(MENU_INSTALLED, 0).caption, c.play) << c.code;
        EXPECT_STREQ(Label(MENU_INSTALLED, 1).caption, c.uninstall) << c.code;
        EXPECT_STREQ(Label(MENU_INSTALLED, 2).caption, c.configure) << c.code;
        EXPECT_STREQ(Label(MENU_INSTALLED, 5).caption, c.exit) << c.code;
        EXPECT_STREQ(Label(MENU_CONFIGURE, 2).caption, c.videoMode) << c.code;
        EXPECT_STREQ(Label(MENU_CONFIGURE, 4).caption, c.back) << c.code;
        EXPECT_STREQ(Label(MENU_DETAIL, 1).caption, c.high) << c.code;
        EXPECT_STREQ(Form1.Text[TEXT_INSERT_DISC], c.insertDisc) << c.code;
        // The language names are not translated: each stays in its own language whatever the
        // launcher speaks.
        for (int i = 0; i < 5; i++)
            EXPECT_STREQ(Label(MENU_LANGUAGE, i).caption, names[i]);
    }
}

TEST_F(LaunchForm, WithoutALanguageTheDesktopsIsTaken)
{
    // The store has no key for the game, only the desktop's language setting, and "DEU" is turned
    // into the code 7. LANG is still "C" here, so the answer can only come from the store.
    ASSERT_TRUE(WriteTextFile(registry, "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_CURRENT_USER\\Control Panel\\International]\n\"sLanguage\"=\"DEU\"\n"));
    ASSERT_EQ(Load(), 1);
    EXPECT_STREQ(Form1.LanguageCode, "7");
    EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 0).caption, "Installieren");

    // With the store gone, LANG is the source left: fr_FR.UTF-8 leads to 1036.
    unlink(registry.c_str());
    setenv("LANG", "fr_FR.UTF-8", 1);
    ASSERT_EQ(Load(), 1);
    EXPECT_STREQ(Form1.LanguageCode, "1036");
    EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 1).caption, "Quitter");

    // Portuguese is not among the five languages, so the code stays empty and the captions fall
    // back to English.
    setenv("LANG", "pt_BR.UTF-8", 1);
    ASSERT_EQ(Load(), 1);
    EXPECT_STREQ(Form1.LanguageCode, "");
    EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 1).caption, "Exit");
}

TEST_F(LaunchForm, TheInstallStateChoosesTheMenu)
{
    // menus by number: languages, install/exit, main, configuration, detail level
    ASSERT_EQ(Load(), 1);
    // No store exists yet, and a missing status is taken as "1", not installed.
    EXPECT_STREQ(Form1.InstallStatus, "1");
    EXPECT_EQ(VisibleMenus(), "01000");
    WriteGameSettings({{"installstatus", "2"}});
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(VisibleMenus(), "00100");
    // A status that is present but empty leads to the same menu as a missing one.
    WriteGameSettings({{"installstatus", ""}});
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(VisibleMenus(), "01000");
    // an unusual state offers the languages and leaves the detail labels alone
    WriteGameSettings({{"installstatus", "0"}});
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(VisibleMenus(), "10000");
    // The detail menu is raised by hand on top of the languages. The visibility pass that follows
    // must not hide it again, hence "10001".
    lrMakeMenuVisible(MENU_DETAIL, 1);
    lrChangeLabelVisibility();
    EXPECT_EQ(VisibleMenus(), "10001");
    lrMakeMenuVisible(7, 1);   // no such menu
    EXPECT_EQ(VisibleMenus(), "10001");
}

TEST_F(LaunchForm, HoverLightsOneLabelOfItsMenuAndStays)
{
    WriteGameSettings({{"installstatus", "2"}});
    ASSERT_EQ(Load(), 1);
    // Moving from one label to the next must put out the first, so a single entry is listed each
    // time.
    PointAt(MENU_INSTALLED, 0);
    EXPECT_EQ(Lit(), "2:0");
    PointAt(MENU_INSTALLED, 1);
    EXPECT_EQ(Lit(), "2:1");
    // This point lies on no label, so the light goes out with nothing to replace it.
    LaunchPointerMove(20, 20);
    EXPECT_EQ(Lit(), "");
    // hidden labels take no pointer: the language labels lie under the main menu
    PointAt(MENU_INSTALLED, 2);
    Click(MENU_INSTALLED, 2);
    EXPECT_EQ(VisibleMenus(), "00010");
    EXPECT_EQ(Lit(), "2:2");   // the hidden label keeps its light
    // Hover puts out lights only within the menu under the pointer. Label 2:2 was lit when its
    // menu was hidden, so it stays in the list while 3:0 gives way to 3:2.
    PointAt(MENU_CONFIGURE, 0);
    PointAt(MENU_CONFIGURE, 2);
    EXPECT_EQ(Lit(), "2:2 3:2");
    Click(MENU_CONFIGURE, 4);   // Back
    EXPECT_EQ(VisibleMenus(), "00100");
    EXPECT_EQ(Lit(), "2:2 3:4");
    // pressed on one label, released on another: no click
    const FormLabel &play = Label(MENU_INSTALLED, 0), &configure = Label(MENU_INSTALLED, 2);
    // Neither label may act: Play would have set the unloaded flag, and Configure would have
    // changed the visible menus to "00010".
    LaunchPointerButton(1, play.left + 5, play.top + 5);
    LaunchPointerButton(0, configure.left + 5, configure.top + 5);
    EXPECT_EQ(VisibleMenus(), "00100");
    EXPECT_EQ(Form1.unloaded, 0);
}

TEST_F(LaunchForm, ALanguageChoiceIsStoredAsTheGameReadsIt)
{
    WriteGameSettings({{"installstatus", "0"}});
    ASSERT_EQ(Load(), 1);
    // One click has three effects: it stores the code 1036, moves the status from 0 to 1, and
    // shows the install menu with its captions already in French.
    Click(MENU_LANGUAGE, 1);
    EXPECT_EQ(GameSetting("installstatus"), "1");
    EXPECT_EQ(GameSetting("language"), "1036");
    EXPECT_EQ(VisibleMenus(), "01000");
    EXPECT_STREQ(Label(MENU_NOT_INSTALLED, 0).caption, "Installer");
    // no store at all: the key is made
    unlink(registry.c_str());
    Click(MENU_NOT_INSTALLED, 1);   // Exit
    EXPECT_EQ(Form1.unloaded, 1);
    // The form is not loaded again here, so the flag left by Exit is cleared by hand and the
    // language menu is raised by hand.
    Form1.unloaded = 0;
    lrMakeMenuVisible(MENU_LANGUAGE, 1);
    Click(MENU_LANGUAGE, 4);
    EXPECT_EQ(GameSetting("language"), "16");
}

TEST_F(LaunchForm, DetailLevelIsStoredUnderAnExistingKeyOnly)
{
    WriteGameSettings({{"installstatus", "2"}});
    ASSERT_EQ(Load(), 1);
    Click(MENU_INSTALLED, 2);
    Click(MENU_CONFIGURE, 3);
    EXPECT_EQ(VisibleMenus(), "00001");
    // The label's index is the value stored, 0 or 1, and choosing one leads back to the
    // configuration menu, which is why the next click can go there directly.
    Click(MENU_DETAIL, 0);
    EXPECT_EQ(GameSetting("LOD"), "0");
    EXPECT_EQ(VisibleMenus(), "00010");
    Click(MENU_CONFIGURE, 3);
    Click(MENU_DETAIL, 1);
    EXPECT_EQ(GameSetting("LOD"), "1");

    // This store has its header line but no key for the game. The whole file is compared before
    // and after, so creating the key would show up as well as writing the value.
    ASSERT_TRUE(WriteTextFile(registry, "Windows Registry Editor Version 5.00\n"));
    std::string before = ReadWholeFile(registry);
    Click(MENU_CONFIGURE, 3);
    Click(MENU_DETAIL, 0);
    EXPECT_EQ(ReadWholeFile(registry), before);
}

TEST_F(LaunchForm, TheGameStartsWithItsCommandLine)
{
    WriteGameSettings({{"installstatus", "2"}, {"installpath", "D:\\Games\\X"}});
    ASSERT_EQ(Load(), 1);
    char line[512];
    // The mode ends up as the number after -C, and the install path is used three times: before
    // the program's name, after -S, and after -T with the texture folder's name added.
    GameCommandLine(2, line, sizeof(line));
    EXPECT_STREQ(line, "D:\\Games\\X\\tarnwick.exe -SD:\\Games\\X -TD:\\Games\\X\\kivotexdic -C2");

    // a fake game in the install folder writes down how it was started
    std::string games = folder + "/Tarn-Test Games";
    std::string record = folder + "/game.txt";
    // The games folder has not been made before this; writing the recorder creates it.
    ASSERT_TRUE(WriteRecorder(games + "/tarnwick.exe", record));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", games}});
    ASSERT_EQ(Load(), 1);
    Click(MENU_INSTALLED, 2);
    for (int i = 0; i < 3; i++) {
        Click(MENU_CONFIGURE, i);
        // Each start is waited for before the next click, so the record's lines keep the order of
        // the clicks.
        WaitForChildren();
    }
    EXPECT_EQ(Form1.unloaded, 0);   // the set-up modes keep the launcher open
    Click(MENU_CONFIGURE, 4);
    Click(MENU_INSTALLED, 0);
    EXPECT_EQ(Form1.unloaded, 1);
    WaitForChildren();
    std::string expected;
    // Configuration labels 0, 1 and 2 start modes 3, 4 and 5. Play starts mode 2 and was clicked
    // last, so it comes last.
    for (int mode : {3, 4, 5, 2})
        expected += "-S" + games + " -T" + games + "\\kivotexdic -C" + std::to_string(mode) + "\n";
    EXPECT_EQ(ReadWholeFile(record), expected);
}

// A missing install folder starts nothing: the window stays and says so
// under its menus, in the language of the launcher.
TEST_F(LaunchForm, AMissingInstallFolderIsShownInTheWindow)
{
    std::string games = folder + "/gone";
    std::string record = folder + "/game.txt";
    WriteGameSettings({{"installstatus", "2"}, {"installpath", games}, {"language", "1036"}});
    ASSERT_EQ(Load(), 1);
    testing::internal::CaptureStderr();
    // Play normally closes the launcher, so the unloaded flag staying at 0 shows that the failed
    // start was noticed. The set-up mode clicked afterwards has to fail in the same way.
    Click(MENU_INSTALLED, 0);
    Click(MENU_INSTALLED, 2);
    Click(MENU_CONFIGURE, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Form1.unloaded, 0);
    EXPECT_EQ(Form1.Notice, "Le dossier du jeu est introuvable : " + games);
    EXPECT_NE(log.find("launch: the install folder \"" + games + "\" is missing\n"), std::string::npos) << log;
    // once it is there the game starts and the notice goes
    ASSERT_TRUE(WriteRecorder(games + "/tarnwick.exe", record));
    // The form is not loaded again, so the folder must be looked for at each start and not just
    // once at load.
    Click(MENU_CONFIGURE, 0);
    WaitForChildren();
    EXPECT_STREQ(Form1.Notice, "");
    EXPECT_EQ(ReadWholeFile(record), "-S" + games + " -T" + games + "\\kivotexdic -C3\n");
}

TEST_F(LaunchForm, TheReadmeOfTheLanguageOpens)
{
    std::string record = folder + "/viewer.txt";
    ASSERT_TRUE(WriteRecorder(folder + "/viewer", record));
    setenv("TARNWICK_VIEWER", (folder + "/viewer").c_str(), 1);
    // The language code picks the file's name: 1036 leads to readmeF.txt in the install folder.
    ASSERT_TRUE(WriteTextFile(folder + "/readmeF.txt", "x"));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", folder}, {"language", "1036"}});
    ASSERT_EQ(Load(), 1);
    Click(MENU_INSTALLED, 3);
    WaitForChildren();
    EXPECT_EQ(ReadWholeFile(record), folder + "/readmeF.txt\n");
    EXPECT_EQ(Form1.unloaded, 0);

    // no language anywhere: nothing opens
    unlink(record.c_str());
    WriteGameSettings({{"installstatus", "2"}, {"installpath", folder}});
    ASSERT_EQ(Load(), 1);
    Click(MENU_INSTALLED, 3);
    WaitForChildren();
    EXPECT_NE(access(record.c_str(), F_OK), 0);
}

// The sample data tool leaves its root as a finished install does: the
// launcher opens on its main menu, plays the root and opens each language's
// readme from it; settings already in the store stay as they are.
TEST_F(LaunchForm, TheSampleDataRootIsInstalledForTheLauncher)
{
    std::string root = folder + "/sample data";
    ProgramRun run = RunProgram(SAMPLEDATA_BIN, {root, "--installed"}, {"TARNWICK_REGISTRY=" + registry});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(GameSetting("installstatus"), "2");
    EXPECT_EQ(GameSetting("installpath"), root);
    EXPECT_EQ(GameSetting("language"), "9");
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(VisibleMenus(), "00100");
    char line[1024];
    GameCommandLine(2, line, sizeof(line));
    EXPECT_EQ(std::string(line), root + "\\tarnwick.exe -S" + root + " -T" + root + "\\kivotexdic -C2");

    std::string record = folder + "/viewer.txt";
    ASSERT_TRUE(WriteRecorder(folder + "/viewer", record));
    setenv("TARNWICK_VIEWER", (folder + "/viewer").c_str(), 1);
    std::string expected;
    for (const char *code : {"9", "1036", "7", "10", "16"}) {
        // Only the language value is rewritten, which keeps the status and path the tool stored;
        // the load after it makes the form take up the new code.
        ASSERT_EQ(PlatRegWriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick", "language", code), 1);
        ASSERT_EQ(Load(), 1);
        Click(MENU_INSTALLED, 3);
        WaitForChildren();
        std::string readme = root + ReadmeOfCode(code);
        // The readme's name comes with backslashes, while the viewer is handed a path with forward
        // slashes, so the expected text is converted to match.
        for (char &c : readme)
            c = c == '\\' ? '/' : c;
        EXPECT_FALSE(ReadWholeFile(readme).empty()) << readme;
        expected += readme + "\n";
    }
    EXPECT_EQ(ReadWholeFile(record), expected);

    // a second run keeps what the store has and adds what it lacks
    WriteGameSettings({{"installpath", folder}, {"language", "1036"}});
    run = RunProgram(SAMPLEDATA_BIN, {root, "--installed"}, {"TARNWICK_REGISTRY=" + registry});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(GameSetting("installstatus"), "2");
    EXPECT_EQ(GameSetting("installpath"), folder);
    EXPECT_EQ(GameSetting("language"), "1036");
}

// The disc's set-up program installs and uninstalls; the launcher finds the
// disc by its label and starts it from every drive that holds it.
TEST_F(LaunchForm, InstallAndUninstallStartTheDiscsSetUp)
{
    std::string disc = folder + "/disc", second = folder + "/second disc", record = folder + "/setup.txt";
    // The two discs carry the program under different names, setup and SETUP.EXE, and both must be
    // found.
    ASSERT_TRUE(WriteRecorder(disc + "/setup", record));
    ASSERT_TRUE(WriteRecorder(second + "/SETUP.EXE", record));
    // Drives are listed as "folder|label", parted by semicolons. The starts field is how many
    // times the set-up program should run; with none, a message is expected and the window stays.
    struct Case {
        const char *status;
        std::string drives;
        int menu, index;
        int starts;
        const char *message;
    } cases[] = {
        {"1", "", MENU_NOT_INSTALLED, 0, 0, "Please insert the Tarnwick CD into your CDRom Drive."},
        {"1", "/|" DISC_LABEL, MENU_NOT_INSTALLED, 0, 0, "Please insert the Tarnwick CD into your CDRom Drive."},
        {"1", folder + "/gone|" DISC_LABEL, MENU_NOT_INSTALLED, 0, 0,
         "Please insert the Tarnwick CD into your CDRom Drive."},
        {"1", disc + "|Other Disc", MENU_NOT_INSTALLED, 0, 0, "Please insert the Tarnwick CD into your CDRom Drive."},
        {"1", disc + "|" DISC_LABEL, MENU_NOT_INSTALLED, 0, 1, nullptr},
        {"2", disc + "|" DISC_LABEL, MENU_INSTALLED, 1, 1, nullptr},
        {"2", disc + "|" DISC_LABEL ";" + second + "|" DISC_LABEL, MENU_INSTALLED, 1, 2, nullptr},
        // a disc without the program: asked to check it, the window comes back
        {"1", folder + "|" DISC_LABEL, MENU_NOT_INSTALLED, 0, 0,
         "Please check that the Tarnwick CD is inserted correctly."},
        // no DirectX here: the disc is found, its set-up cannot run
        {"2", disc + "|" DISC_LABEL, MENU_INSTALLED, 4, 0, "Please check that the Tarnwick CD is inserted correctly."},
    };
    for (const Case &c : cases) {
        // The record is cleared for each case so that its lines count this case's starts alone;
        // when nothing starts there is no file, which reads as empty text.
        unlink(record.c_str());
        WriteGameSettings({{"installstatus", c.status}});
        setenv("TARNWICK_DRIVES", c.drives.empty() ? "/nowhere|none" : c.drives.c_str(), 1);
        ASSERT_EQ(Load(), 1);
        testing::internal::CaptureStderr();
        Click(c.menu, c.index);
        std::string messages = testing::internal::GetCapturedStderr();
        WaitForChildren();
        std::string expected;
        // The set-up program is started without arguments, so the recorder adds a bare line for
        // each start: two matching drives give two newlines.
        for (int i = 0; i < c.starts; i++)
            expected += "\n";
        EXPECT_EQ(ReadWholeFile(record), expected) << c.drives;
        // A started set-up closes the launcher, while a failed attempt must leave the form loaded
        // and shown again.
        EXPECT_EQ(Form1.unloaded, c.starts > 0) << c.drives;
        EXPECT_EQ(Form1.shown, c.starts == 0) << c.drives;
        if (c.message)
            EXPECT_NE(messages.find(std::string("message box: launch: ") + c.message + "\n"), std::string::npos)
                << c.drives << "\n" << messages;
        else
            EXPECT_EQ(messages.find("message box"), std::string::npos) << messages;
    }
}

TEST_F(LaunchForm, TheMessagesSpeakTheLanguage)
{
    WriteGameSettings({{"installstatus", "1"}, {"language", "1036"}});
    ASSERT_EQ(Load(), 1);
    testing::internal::CaptureStderr();
    // The fixture's drive list holds no disc, so Install can only end in the request to insert
    // one.
    Click(MENU_NOT_INSTALLED, 0);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("message box: launch: Insérez le CD-Rom de Morvelle dans votre lecteur de CD-Rom.\n"),
              std::string::npos)
        << messages;
}

TEST_F(LaunchForm, ASecondLauncherEndsAtOnce)
{
    // another launcher holds the lock
    int held = open((runtime + "/tarnwick-launch.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // A lock that is already taken makes this fail at once instead of hanging the test.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    // were the window to run, this would start a set-up mode of the fake game
    std::string record = folder + "/game.txt";
    ASSERT_TRUE(WriteRecorder(folder + "/tarnwick", record));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", folder}});
    // The first click opens the configuration menu and the second hits its first entry, mode 3.
    // The script needs six frames, well inside the 30 the launcher is given.
    ASSERT_TRUE(WriteTextFile(folder + "/clicks.txt", PointerScript({{320, 218, 1}, {320, 157, 1}})));
    std::vector<std::string> env = RunEnv(30);
    env.push_back("TARNWICK_INPUT=" + folder + "/clicks.txt");
    ProgramRun run = RunLaunch(env);
    EXPECT_EQ(run.status, 0) << run.output;
    // The second launcher must end quietly: status 0, no output, and no record from the fake game.
    EXPECT_EQ(run.output, "");
    EXPECT_NE(access(record.c_str(), F_OK), 0);
    close(held);
    // once it is free the same run does start the set-up mode
    run = RunLaunch(env);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(record), "-S" + folder + " -T" + folder + "\\kivotexdic -C3\n");
}

} // namespace
