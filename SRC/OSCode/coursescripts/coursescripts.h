// coursescripts.h -- the script table: for each course identifier the hooks
// the course frame calls (initialise for a race, step, draw in a view, tear
// down) and the computer drivers' course hook. Identifiers 1-34 have a script
// except 10, 30 and 32; the others (and 1001) have none. The program
// registers it with the course (CourseScriptsRegister).
#ifndef COURSESCRIPTS_H
#define COURSESCRIPTS_H

#include "course/coursescript.h"

// Indexed by course identifier; identifiers without a script have null hooks.
extern const CourseScript CourseScripts[COURSE_SCRIPT_IDS];

#endif
