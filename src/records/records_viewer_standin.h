#pragma once
// Stand-in for the records viewer and its record picture scene, replaced by
// the real viewer: there is no picture thread and no scene.

// Stops the records viewer's picture thread and frees its pictures.
void records_viewer_stop();
// Deletes the human of the record picture scene.
void records_scene_delete_human();
