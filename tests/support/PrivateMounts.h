#pragma once
// A mount namespace of the test's own, where it may mount small file systems (a full tmpfs,
// a read-only bind) without touching the machine's. Call while the process has one thread,
// before QApplication; false where the system allows no such namespace.
bool enterPrivateMounts();
