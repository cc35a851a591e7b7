#pragma once
// What the first skin would otherwise pay for alone (image codecs and fonts loaded, the overlay
// decoded, fresh memory faulted in), done once while the shown window waits for the user.

// Queues the warm-up on the event loop, in short steps run only when it has nothing else to do,
// so the window stays responsive. Once per process; later calls do nothing.
void ScheduleWarmUp();
