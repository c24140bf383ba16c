#pragma once
// One hook SurfaceHandler::free_all calls before it destroys the surfaces,
// for a keeper of surfaces and meshes beyond their users' lives (the lake's
// kept work) to let them go while they still exist.

using SurfaceFreeAllHook = void (*)();
void surface_cache_set_free_all_hook(SurfaceFreeAllHook hook);
