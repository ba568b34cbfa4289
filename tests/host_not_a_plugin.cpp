// A shared object that loads but offers none of a plug-in module's entry points.

extern "C" __attribute__((visibility("default"))) int EvenlaneTestAnswer() { return 42; }
