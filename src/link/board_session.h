// What an exchange with the board works with: the link, the console (for
// Esc and the progress shown on it), the message lines, the settings and
// the progress indicator. The menu's and the batch commands' entries make
// it from the Workbench once; the protocols below them get this record,
// or only the parts of it they use.
#pragma once

struct Console;
struct MessageLines;
struct ProgressPath;
struct SerialLink;
struct Settings;
struct Workbench;

struct BoardSession {
  SerialLink& link;
  Console& console;
  MessageLines& messages;
  const Settings& settings;
  ProgressPath& progress;
  bool batch;  // run from the command line: no one to ask for a reset
};

// The link record of the workbench (made on first use), told where the
// board-side files lie and whether the workbench runs interactively.
SerialLink& serialLink(Workbench& wb);
// The session of the workbench's link.
BoardSession boardSession(Workbench& wb);
