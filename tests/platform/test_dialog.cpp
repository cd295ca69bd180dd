// The dialog layer's logic without a person: controls that take clicks, list
// items, templates too large, scripted answers, timers and message boxes;
// on a display (GLRender*, under Xvfb), TARNWICK_FRAMES ending dialog windows,
// and (MessageBoxXvfb*) a box's own process ending with the program.
#include <gtest/gtest.h>

#include "plat.h"
#include "testutil.h"

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum { T_OK = 10, T_CANCEL = 11, T_OTHER = 12, T_LIST = 13, T_BOX = 14, T_STAYS = 15 };

const PlatControlTemplate testControls[] = {
    {PLAT_CONTROL_STATIC, -1, "Title", 0, 0, 50, 10, 0},
    {PLAT_CONTROL_COMBO, T_LIST, "", 0, 10, 50, 40, 0},
    {PLAT_CONTROL_CHECKBOX, T_BOX, "Box", 0, 20, 50, 10, 0},
    {PLAT_CONTROL_BUTTON, T_OTHER, "Other", 0, 30, 20, 10, PLAT_CONTROL_DEFAULT},
    {PLAT_CONTROL_BUTTON, T_STAYS, "Stays", 0, 30, 20, 10, 0},
    {PLAT_CONTROL_BUTTON, T_OK, "OK", 0, 40, 20, 10, 0},
    {PLAT_CONTROL_BUTTON, T_CANCEL, "Cancel", 30, 40, 20, 10, 0},
};
const PlatDialogTemplate testTemplate = {900, "Test", 100, 60, testControls, 7, T_OK, T_CANCEL};

struct Seen {
    int commands[16][3];
    int count;
    int timers;
    int cancelEnds;
} seen;

int TestProc(PlatDialog *dialog, int message, int id, int value)
{
    if (message == PLAT_DLG_COMMAND && seen.count < 16) {
        seen.commands[seen.count][0] = id;
        seen.commands[seen.count][1] = value;
        seen.count++;
    }
    if (message == PLAT_DLG_TIMER) {
        // a timer that ends the dialog on its third message
        if (++seen.timers == 3)
            PlatDialogEnd(dialog, 42);
        return 1;
    }
    if (message == PLAT_DLG_COMMAND && id != T_STAYS && id != T_LIST && id != T_BOX) {
        if (id == T_CANCEL && !seen.cancelEnds)
            return 1;   // a cancel that keeps the dialog open
        PlatDialogEnd(dialog, id);
        return 1;
    }
    return 0;
}

struct DialogLayer : ::testing::Test {
    PlatDialog dialog;
    void SetUp() override
    {
        setenv("TARNWICK_VIDEO", "null", 1);
        unsetenv("TARNWICK_ANSWER");
        memset(&seen, 0, sizeof(seen));
        seen.cancelEnds = 1;
        ASSERT_TRUE(PlatDialogCreate(&dialog, &testTemplate, TestProc));
    }
};

TEST_F(DialogLayer, ClicksReachOnlyUsableControls)
{
    ASSERT_TRUE(PlatDialogStart(&dialog));
    PlatDialogEnable(&dialog, T_BOX, 0);
    EXPECT_FALSE(PlatDialogClick(&dialog, T_BOX));
    PlatDialogEnable(&dialog, T_BOX, 1);
    PlatDialogShow(&dialog, T_BOX, 0);
    EXPECT_FALSE(PlatDialogClick(&dialog, T_BOX));
    EXPECT_FALSE(PlatDialogClick(&dialog, 4711));   // no such control
    EXPECT_EQ(seen.count, 0);
    PlatDialogShow(&dialog, T_BOX, 1);
    EXPECT_TRUE(PlatDialogClick(&dialog, T_BOX));
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.commands[0][0], T_BOX);
    EXPECT_EQ(seen.commands[0][1], PLAT_NOTIFY_CLICKED);
    // the layer never changes a check mark itself
    EXPECT_EQ(PlatDialogGetValue(&dialog, T_BOX), 0);
}

TEST_F(DialogLayer, ListItemsAreBoundedAndChosenByIndex)
{
    EXPECT_EQ(PlatDialogGetSelection(&dialog, T_LIST), -1);
    for (int i = 0; i < PLAT_DIALOG_ITEMS; i++)
        ASSERT_EQ(PlatDialogAddItem(&dialog, T_LIST, "item", 100 + i), i);
    EXPECT_EQ(PlatDialogAddItem(&dialog, T_LIST, "one too many", 1), -1);
    EXPECT_EQ(PlatDialogAddItem(&dialog, T_BOX, "not a list", 1), -1);
    EXPECT_EQ(PlatDialogItemData(&dialog, T_LIST, PLAT_DIALOG_ITEMS - 1), 100 + PLAT_DIALOG_ITEMS - 1);
    EXPECT_EQ(PlatDialogItemData(&dialog, T_LIST, PLAT_DIALOG_ITEMS), -1);
    EXPECT_EQ(PlatDialogItemText(&dialog, T_LIST, -1), nullptr);
    EXPECT_FALSE(PlatDialogChoose(&dialog, T_LIST, PLAT_DIALOG_ITEMS));
    EXPECT_FALSE(PlatDialogChoose(&dialog, T_LIST, -1));
    EXPECT_EQ(seen.count, 0);
    EXPECT_TRUE(PlatDialogChoose(&dialog, T_LIST, 5));
    EXPECT_EQ(PlatDialogGetSelection(&dialog, T_LIST), 5);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.commands[0][1], PLAT_NOTIFY_SELCHANGE);
    // a long text is cut to the item's size
    std::string longText(500, 'x');
    PlatDialogClearItems(&dialog, T_LIST);
    EXPECT_EQ(PlatDialogGetSelection(&dialog, T_LIST), -1);
    ASSERT_EQ(PlatDialogAddItem(&dialog, T_LIST, longText.c_str(), 1), 0);
    EXPECT_EQ(strlen(PlatDialogItemText(&dialog, T_LIST, 0)), (size_t)PLAT_DIALOG_ITEM_BYTES - 1);
}

TEST_F(DialogLayer, TemplateTooLargeIsRefused)
{
    static PlatControlTemplate many[PLAT_DIALOG_CONTROLS + 1];
    PlatDialogTemplate big = {901, "Big", 10, 10, many, PLAT_DIALOG_CONTROLS + 1, 0, 0};
    EXPECT_FALSE(PlatDialogCreate(&dialog, &big, TestProc));
    static PlatControlTemplate lists[PLAT_DIALOG_LISTS + 1];
    for (PlatControlTemplate &c : lists)
        c.type = PLAT_CONTROL_LIST;
    PlatDialogTemplate manyLists = {902, "Lists", 10, 10, lists, PLAT_DIALOG_LISTS + 1, 0, 0};
    EXPECT_FALSE(PlatDialogCreate(&dialog, &manyLists, TestProc));
}

TEST_F(DialogLayer, AnswersPressTheirButtons)
{
    struct Case {
        const char *answer;
        int result;
    };
    const Case cases[] = {
        {"yes", T_OK}, {"no", T_CANCEL}, {"default", T_OTHER}, {"12", T_OTHER}, {"10", T_OK}, {"whatever", T_OTHER},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(PlatDialogCreate(&dialog, &testTemplate, TestProc));
        ASSERT_TRUE(PlatDialogStart(&dialog));
        EXPECT_EQ(PlatDialogAnswer(&dialog, c.answer), c.result) << c.answer;
    }
}

TEST_F(DialogLayer, DialogThatStaysOpenIsClosed)
{
    // the pressed button keeps it open: the cancel button follows
    ASSERT_TRUE(PlatDialogStart(&dialog));
    EXPECT_EQ(PlatDialogAnswer(&dialog, "15"), T_CANCEL);
    // not even the cancel button ends it: it ends with 0
    seen.cancelEnds = 0;
    ASSERT_TRUE(PlatDialogCreate(&dialog, &testTemplate, TestProc));
    ASSERT_TRUE(PlatDialogStart(&dialog));
    EXPECT_EQ(PlatDialogAnswer(&dialog, "15"), 0);
    EXPECT_TRUE(dialog.ended);
}

TEST_F(DialogLayer, RunWithoutPersonRunsTimersThenAnswers)
{
    // headless: the timer ends the dialog before any button
    ASSERT_TRUE(PlatDialogSetTimer(&dialog, 7, 1000));
    EXPECT_EQ(PlatDialogRun(&dialog), 42);
    EXPECT_EQ(seen.timers, 3);
    EXPECT_EQ(seen.count, 0);
    // answers are taken one per prompt, the last one repeating
    setenv("TARNWICK_ANSWER", "no,yes", 1);
    ASSERT_TRUE(PlatDialogCreate(&dialog, &testTemplate, TestProc));
    EXPECT_EQ(PlatDialogRun(&dialog), T_CANCEL);
    EXPECT_EQ(PlatMessageBox("Message", "Question?", PLAT_MB_YESNO, 0), PLAT_ANSWER_YES);
    EXPECT_EQ(PlatMessageBox("Message", "Again?", PLAT_MB_YESNO, 0), PLAT_ANSWER_YES);
    // another setting starts again at its first answer
    setenv("TARNWICK_ANSWER", "yes,no", 1);
    EXPECT_EQ(PlatMessageBox("Message", "Question?", PLAT_MB_YESNO, 0), PLAT_ANSWER_YES);
    EXPECT_EQ(PlatMessageBox("Message", "Again?", PLAT_MB_YESNO, 1), PLAT_ANSWER_NO);
    unsetenv("TARNWICK_ANSWER");
}

TEST_F(DialogLayer, MessageBoxWithoutAnswerTakesThePreselectedButton)
{
    EXPECT_EQ(PlatMessageBox("Message", "Question?", PLAT_MB_YESNO, 0), PLAT_ANSWER_NO);
    EXPECT_EQ(PlatMessageBox("Message", "Question?", PLAT_MB_YESNO, 1), PLAT_ANSWER_YES);
    EXPECT_EQ(PlatMessageBox("Message", "Note", PLAT_MB_OK, 0), PLAT_ANSWER_OK);
}

// ---------------------------------------------------------------- test runs never wait

int IgnoresEverything(PlatDialog *, int, int, int) { return 0; }

int EndsOnItsButtons(PlatDialog *dialog, int message, int id, int)
{
    if (message == PLAT_DLG_COMMAND && (id == 1 || id == 2)) {
        PlatDialogEnd(dialog, id == 1 ? 7 : 3);
        return 1;
    }
    return 0;
}

// A dialog window left open under TARNWICK_FRAMES closes as its close box
// would (or ends, when its procedure ignores that), and message boxes take
// their default. Runs on a display: under Xvfb.
TEST(GLRenderDialog, FramesEndDialogsNobodyAnswers)
{
    if (PlatHeadless())
        GTEST_SKIP() << "no display in the headless runs";
    unsetenv("TARNWICK_ANSWER");
    setenv("TARNWICK_FRAMES", "5", 1);
    if (!PlatInit())
        GTEST_SKIP() << "no display here";
    static const PlatControlTemplate controls[] = {
        {PLAT_CONTROL_BUTTON, 1, "OK", 10, 10, 40, 14, PLAT_CONTROL_DEFAULT},
        {PLAT_CONTROL_BUTTON, 2, "Cancel", 60, 10, 40, 14, 0},
    };
    const PlatDialogTemplate dialogTemplate = {900, "Left open", 120, 40, controls, 2, 1, 2};
    struct Case {
        PlatDialogProc proc;
        int result;
    };
    for (const Case &c : {Case{EndsOnItsButtons, 3}, Case{IgnoresEverything, 0}}) {
        PlatDialog dialog;
        ASSERT_TRUE(PlatDialogCreate(&dialog, &dialogTemplate, c.proc));
        EXPECT_EQ(PlatDialogRun(&dialog), c.result);
    }
    EXPECT_EQ(PlatMessageBox("Message", "Do You Want To Create Texture Dictionaries?", PLAT_MB_YESNO, 0), PLAT_ANSWER_NO);
    unsetenv("TARNWICK_FRAMES");
    PlatShutdown();
}

// A process's parent and state from /proc; 0 when it is not there.
int ParentOf(pid_t pid, char *state)
{
    char path[64], line[512];
    snprintf(path, sizeof(path), "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    size_t n = fread(line, 1, sizeof(line) - 1, f);
    fclose(f);
    line[n] = 0;
    const char *close = strrchr(line, ')');
    int parent = 0;
    if (!close || sscanf(close + 1, " %c %d", state, &parent) != 2)
        return 0;
    return parent;
}

// A live child of parent (not a zombie), whatever it runs; 0 when there is none.
pid_t LiveChildOf(pid_t parent)
{
    DIR *proc = opendir("/proc");
    pid_t found = 0;
    while (struct dirent *e = proc ? readdir(proc) : nullptr) {
        pid_t pid = (pid_t)atoi(e->d_name);
        char state = 0;
        if (pid > 0 && ParentOf(pid, &state) == parent && state != 'Z')
            found = pid;
    }
    if (proc)
        closedir(proc);
    return found;
}

// The box of a program that is killed goes with it: the process the box runs
// in must not stay on the screen. SDL shows a box from a process of its own:
// a desktop's box program (zenity) when one is on the path, else a fork of the
// program drawing the box itself on X11 (as it does for the game's window).
// Any child the program has while the box shows is that helper; the test
// skips only where the box shows in the program's own process.
TEST(MessageBoxXvfb, TheBoxsOwnProcessEndsWithTheProgram)
{
    if (!getenv("DISPLAY") || PlatHeadless() || PlatSetting("FRAMES") || PlatSetting("ANSWER"))
        GTEST_SKIP() << "needs a display and no scripted answers";
    // the desktop's box program, as SDL starts it, stays until it is answered
    std::string withBoxProgram = MakeScratchFolder("box");
    ASSERT_TRUE(WriteTextFile(withBoxProgram + "/zenity", "#!/bin/sh\nexec sleep 30\n"));
    ASSERT_EQ(chmod((withBoxProgram + "/zenity").c_str(), 0755), 0);
    std::string withNone = MakeScratchFolder("nobox");
    // the helpers, orphaned when the program dies, come to this process to be
    // collected rather than to init
    int wasSubreaper = 0;
    prctl(PR_GET_CHILD_SUBREAPER, &wasSubreaper);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    struct Case {
        const char *what;
        std::string path;
    };
    int helpers = 0;
    const std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    for (const Case &c : {Case{"a box program on the path", withBoxProgram + ":" + path}, Case{"no box program", withNone}}) {
        SCOPED_TRACE(c.what);
        pid_t program = fork();
        if (program < 0) {
            ADD_FAILURE() << "no fork";
            break;
        }
        if (program == 0) {
            setenv("PATH", c.path.c_str(), 1);
            PlatMessageBox("Message", "Do You Want To Create Texture Dictionaries?", PLAT_MB_YESNO, 0);
            _exit(0);
        }
        // the helper is the child that stays: a box program that cannot be
        // started is a child for a moment only
        pid_t helper = 0, seen = 0;
        for (int tries = 0, steady = 0; tries < 100 && !helper; tries++) {
            usleep(50000);
            pid_t now = LiveChildOf(program);
            steady = now && now == seen ? steady + 1 : 0;
            seen = now;
            if (steady >= 3)
                helper = now;
        }
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        if (!helper)
            continue;
        helpers++;
        bool gone = false;
        for (int tries = 0; tries < 100 && !gone; tries++) {
            char state = 0;
            gone = ParentOf(helper, &state) == 0 || state == 'Z';
            if (!gone)
                usleep(50000);
        }
        if (!gone)
            kill(helper, SIGKILL);
        waitpid(helper, nullptr, 0);
        EXPECT_TRUE(gone);
    }
    prctl(PR_SET_CHILD_SUBREAPER, wasSubreaper);
    EXPECT_TRUE(RemoveFolder(withBoxProgram));
    EXPECT_TRUE(RemoveFolder(withNone));
    if (!helpers)
        GTEST_SKIP() << "no helper process shows the box here (it shows in the program's own process, or the X "
                        "server lacks the fonts the box needs)";
}

}  // namespace
