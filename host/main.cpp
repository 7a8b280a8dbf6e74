// Placeholder; replaced by the shell work.
int main() { return 0; }
