#pragma once

// Makes the windows and data objects of the host and of all libraries known by name.
void register_everything();

// What the rules know of their presses in the books, which a start asks of the presses that an ended program
// left, before the windows are known.
void find_presses_in_books();
