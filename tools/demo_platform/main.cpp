// Placeholder until the demo platform lands.
int main() { return 0; }
