// The board's reset as the user gives it: the workbench asks for it, the
// user presses the board's reset button (on the simulated board Enter is
// that button) and confirms with Enter, or gives up with Esc.
#pragma once

struct Console;
struct MessageLines;
struct SerialLink;

// Waits for Enter (true) or Esc (false); other keys, extended keys too,
// are ignored.
bool awaitEnterOrEsc(Console& con);

// The start-up found the board in a state it cannot use: message lines 4
// and 5 ask for the reset ("DRAL-light einschalten oder Reset-Impuls
// geben", "<RET> oder ESC zum Abbruch"), the message box shows them and
// the failure above them. Enter resets the simulated board and gives
// true (the start-up tries again); Esc gives false. Afterwards the
// message lines hold the failure again, lines 4 and 5 empty.
bool offerBoardReset(SerialLink& link, Console& con, MessageLines& messages);
