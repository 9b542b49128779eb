-- brenvo 1.1 to 1.2: what the database's owner installs that needs a superuser's rights (the
-- session tables' texts, the system's roles and logins) through functions that check it.
\echo Use "ALTER EXTENSION brenvo UPDATE" to load this file. \quit

CREATE OR REPLACE FUNCTION brenvo.extension_version() RETURNS text AS 'SELECT ''1.2''::text' LANGUAGE sql IMMUTABLE PARALLEL SAFE;

-- What only the database's owner does (its installing host): the functions below run with the
-- rights of the extension's owner, a superuser, on that word.
CREATE FUNCTION brenvo.require_owner(what text) RETURNS void LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NOT pg_catalog.pg_has_role(session_user, (SELECT d.datdba FROM pg_catalog.pg_database d
                                               WHERE d.datname = pg_catalog.current_database()), 'MEMBER') THEN
    RAISE EXCEPTION 'permission denied: only the database''s owner %', what USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$;

-- The text of a session table, kept for every session (the table is the extension's).
CREATE FUNCTION brenvo.keep_session_table(text, text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM brenvo.require_owner('keeps the session tables');
  INSERT INTO brenvo.session_table (name, ddl) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET ddl = EXCLUDED.ddl;
END
$$;

-- The server role the system's logins are members of (KALDO_USER), made without a login when
-- it is missing; one of that name must be a plain group.
CREATE FUNCTION brenvo.create_group(grp text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  g pg_catalog.pg_roles%ROWTYPE;
BEGIN
  PERFORM brenvo.require_owner('makes the system''s roles');
  IF grp !~ '^[a-z_][a-z0-9_]*$' THEN
    RAISE EXCEPTION 'invalid role name: %', grp USING ERRCODE = 'invalid_name';
  END IF;
  SELECT * INTO g FROM pg_catalog.pg_roles WHERE rolname = grp;
  IF NOT FOUND THEN
    EXECUTE pg_catalog.format('CREATE ROLE %I NOLOGIN', grp);
  ELSIF g.rolsuper OR g.rolcanlogin OR g.rolcreaterole OR g.rolcreatedb OR g.rolreplication OR g.rolbypassrls THEN
    RAISE EXCEPTION 'permission denied: the role % of the server is no group of this system', grp
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$;

-- A login of a user of the system (CREATE USER), with its own schema in this database and
-- member of `grp` when given: made, or given a new password when it is a plain login that is
-- already a member of `grp`; any other login of the server is left alone. `verifier` is the
-- password's SCRAM verifier, never the password.
CREATE FUNCTION brenvo.create_login(login text, verifier text, grp text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r pg_catalog.pg_roles%ROWTYPE;
BEGIN
  PERFORM brenvo.require_owner('makes the system''s logins');
  IF login !~ '^[a-z_][a-z0-9_]*$' THEN
    RAISE EXCEPTION 'invalid login name: %', login USING ERRCODE = 'invalid_name';
  END IF;
  IF verifier !~ '^SCRAM-SHA-256\$' THEN
    RAISE EXCEPTION 'a login''s password goes as its SCRAM verifier' USING ERRCODE = 'invalid_password';
  END IF;
  IF grp IS NOT NULL THEN
    PERFORM brenvo.create_group(grp);
  END IF;
  SELECT * INTO r FROM pg_catalog.pg_roles WHERE rolname = login;
  IF NOT FOUND THEN
    EXECUTE pg_catalog.format('CREATE ROLE %I LOGIN PASSWORD %L', login, verifier);
  ELSIF grp IS NULL OR r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
        OR NOT pg_catalog.pg_has_role(r.oid, (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = grp), 'MEMBER') THEN
    RAISE EXCEPTION 'permission denied: the login % of the server is no user of this system', login
      USING ERRCODE = 'insufficient_privilege';
  ELSE
    EXECUTE pg_catalog.format('ALTER ROLE %I LOGIN PASSWORD %L', login, verifier);
  END IF;
  IF grp IS NOT NULL THEN
    EXECUTE pg_catalog.format('GRANT %I TO %I', grp, login);
  END IF;
  -- its own schema, where its unqualified work tables go (as an Oracle user's schema)
  EXECUTE pg_catalog.format('CREATE SCHEMA IF NOT EXISTS %I AUTHORIZATION %I', login, login);
END
$$;
