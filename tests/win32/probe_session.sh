# Sourced by the end-to-end scripts that work the client's windows through the probe program:
# they set wine_run and probe_exe first.

# The probe's answer, as Linux text.
probe() { "$wine_run" "$probe_exe" "$@" | tr -d '\r'; }

# Runs the command until it succeeds, for at most SECONDS.
await() {  # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}
