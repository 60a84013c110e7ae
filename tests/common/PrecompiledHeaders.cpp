// The test programs' precompiled headers are made from this empty file; see
// cmake/LivexTest.cmake.
