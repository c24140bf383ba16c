#include "people/human_standin.h"

HumanList* g_humanList = nullptr;
human* g_ownHuman = nullptr;

void human::show_marker(bool) {}

void HumanList::updateAll() {}

void HumanList::clear() {}
