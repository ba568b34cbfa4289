#pragma once
// Linking counting_allocator.cpp into a test program replaces the global operator new with one
// that counts every allocation the program makes, loaded modules included.

long CountedAllocations();
