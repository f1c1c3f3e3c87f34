#pragma once

// The plain choosers with which a menu entry finds the document that its window needs.
void register_choosers();
