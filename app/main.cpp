// Placeholder entry point until the application wiring lands.
int main() { return 0; }
