#pragma once
// Who watches that the worker is alive (the service manager's watchdog, through LinkApp). The
// worker tells it on its own thread, at every step: each cycle, each device call (before it
// and while it waits for the device), each poll and each pause of an operation. A whole sale
// runs inside one cycle, so the cycle alone would not do. Calls are quick and never block.
class WorkerWatch {
  public:
    virtual ~WorkerWatch() = default;
    // The worker took a step.
    virtual void Step() = 0;
    // The worker ended a cycle, whatever the device answered.
    virtual void CycleEnded() = 0;
};
