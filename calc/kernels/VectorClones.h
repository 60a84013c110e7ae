#pragma once
// Functions whose loops vectorise get an AVX2 version, picked at run time, where the
// compiler and the platform support function clones; elsewhere they are built once.

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define LIVEX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LIVEX_VECTOR_CLONES
#endif
