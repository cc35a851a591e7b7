#pragma once
// How the process keeps memory for the pictures it works on.

// Picture-sized buffers (megabytes each, made and freed on every frame and every skin) come from
// the heap and their pages stay with the process when freed, up to a bound, so that the next
// buffer reuses pages already touched instead of mapping and faulting in fresh ones.
void KeepPictureBuffersForReuse();

// Touches megabytes of heap once and frees them again, so that the first skin finds its buffers'
// pages in place as every later one does. One step a call; false once done.
bool PrefaultPictureBuffers();
