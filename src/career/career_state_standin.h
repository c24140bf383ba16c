#pragma once
// Stand-in for the profile screens' start-equipment loader.

// True while the campaign equipment loader thread runs; the stand-in never
// starts one.
bool equipment_loader_running();
