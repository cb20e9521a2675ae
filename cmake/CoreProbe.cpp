// The link probe of a logic library (cmake/Kd.cmake, kd_check_core_libraries): linked with the whole
// library, Qt Core and the other logic libraries alone, it links only if the library needs nothing
// more. It is never run.
int main() { return 0; }
