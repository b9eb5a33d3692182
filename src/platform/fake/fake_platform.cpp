// Placeholder until the fake backend lands.
