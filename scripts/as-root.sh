# Sourced by the setup scripts: as_root runs a command as root, directly when this already is
# root, else through sudo. sudo drops most of the environment, so variables go through env.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}
