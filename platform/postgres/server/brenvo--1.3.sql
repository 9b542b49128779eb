-- Oracle's built-in functions and DATE arithmetic as the Brenvo driver renders them
-- (brenvo.<name>), on the C++ bodies of the module. An Oracle DATE is a timestamp(0);
-- a number is numeric; '' is NULL.
\echo Use "CREATE EXTENSION brenvo" to load this file. \quit

-- every user of the database calls the functions (the routines check their own rights)
GRANT USAGE ON SCHEMA brenvo TO PUBLIC;

-- the version of these objects (also where the script ran without CREATE EXTENSION)
CREATE FUNCTION brenvo.extension_version() RETURNS text AS 'SELECT ''1.3''::text' LANGUAGE sql IMMUTABLE PARALLEL SAFE;

CREATE TABLE brenvo.dual (dummy varchar(1));
INSERT INTO brenvo.dual VALUES ('X');
GRANT SELECT ON brenvo.dual TO PUBLIC;

-- The session-private tables (GLOBAL TEMPORARY in Oracle): every session creates its own
-- from this text when it opens.
CREATE TABLE brenvo.session_table (name text PRIMARY KEY, ddl text NOT NULL);
SELECT pg_catalog.pg_extension_config_dump('brenvo.session_table', '');
GRANT SELECT ON brenvo.session_table TO PUBLIC;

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

-- clock and user of the session
CREATE FUNCTION brenvo.sysdate() RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_sysdate' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_sysdate(timestamp) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_sysdate' LANGUAGE C VOLATILE;
CREATE FUNCTION brenvo."user"() RETURNS text AS 'MODULE_PATHNAME', 'brenvo_user' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.uid() RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_uid' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_user(text, bigint) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_user' LANGUAGE C VOLATILE;

-- operands of ||
CREATE FUNCTION brenvo.txt(timestamp) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_txt_date' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.txt(numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_txt_number' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.txt(text) RETURNS text AS 'SELECT coalesce($1, '''')' LANGUAGE sql IMMUTABLE;

-- conversions
CREATE FUNCTION brenvo.to_char(timestamp) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(timestamp, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_to_char_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_char(text) RETURNS text AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_to_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(text, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_to_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(timestamp) RETURNS timestamp AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_date(timestamp, text) RETURNS timestamp AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(text) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_to_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(text, text) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_to_number' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.to_number(numeric) RETURNS numeric AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT;

-- dates
CREATE FUNCTION brenvo.trunc(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_trunc_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(timestamp, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_trunc_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(numeric) RETURNS numeric AS 'SELECT pg_catalog.trunc($1)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(numeric, integer) RETURNS numeric AS 'SELECT pg_catalog.trunc($1, $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trunc(numeric, numeric) RETURNS numeric AS 'SELECT pg_catalog.trunc($1, $2::integer)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_round_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(timestamp, text) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_round_date' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric) RETURNS numeric AS 'SELECT pg_catalog.round($1)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric, integer) RETURNS numeric AS 'SELECT pg_catalog.round($1, $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric, numeric) RETURNS numeric AS 'SELECT pg_catalog.round($1, $2::integer)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.add_months(timestamp, numeric) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_add_months' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.last_day(timestamp) RETURNS timestamp AS 'MODULE_PATHNAME', 'brenvo_last_day' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.months_between(timestamp, timestamp) RETURNS numeric AS 'MODULE_PATHNAME', 'brenvo_months_between' LANGUAGE C IMMUTABLE STRICT;

-- DATE arithmetic in days: DATA + 1, DATA - 0.5, FIM - INICIO
CREATE FUNCTION brenvo.date_plus(timestamp, numeric) RETURNS timestamp
  AS 'SELECT $1 OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_plus(numeric, timestamp) RETURNS timestamp
  AS 'SELECT $2 OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_minus(timestamp, numeric) RETURNS timestamp
  AS 'SELECT $1 OPERATOR(pg_catalog.-) ($2 OPERATOR(pg_catalog.*) interval ''1 day'')' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_diff(timestamp, timestamp) RETURNS numeric
  AS 'SELECT pg_catalog.date_part(''epoch'', $1 OPERATOR(pg_catalog.-) $2)::numeric OPERATOR(pg_catalog./) 86400'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_plus);
CREATE OPERATOR brenvo.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.date_plus);
CREATE OPERATOR brenvo.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_minus);
CREATE OPERATOR brenvo.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = brenvo.date_diff);

-- Comparisons across kinds, as the embedded database makes them: a text beside a number
-- compares as text (TEXTO = 1 is TEXTO = '1'), a number beside a date is a day number.
CREATE FUNCTION brenvo.text_eq_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_eq_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_eq_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_eq_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_eq_number);
CREATE OPERATOR brenvo.= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_eq_text);
CREATE OPERATOR brenvo.= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_eq_number);
CREATE OPERATOR brenvo.= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_eq_date);
CREATE FUNCTION brenvo.text_ne_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<>) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ne_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<>) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_ne_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<>) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ne_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<>) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_ne_number);
CREATE OPERATOR brenvo.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_ne_text);
CREATE OPERATOR brenvo.<> (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_ne_number);
CREATE OPERATOR brenvo.<> (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_ne_date);
CREATE FUNCTION brenvo.text_lt_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_lt_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_lt_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_lt_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.< (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_lt_number);
CREATE OPERATOR brenvo.< (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_lt_text);
CREATE OPERATOR brenvo.< (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_lt_number);
CREATE OPERATOR brenvo.< (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_lt_date);
CREATE FUNCTION brenvo.text_le_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_le_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_le_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_le_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.<= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_le_number);
CREATE OPERATOR brenvo.<= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_le_text);
CREATE OPERATOR brenvo.<= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_le_number);
CREATE OPERATOR brenvo.<= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_le_date);
CREATE FUNCTION brenvo.text_gt_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_gt_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.>) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_gt_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_gt_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.>) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_gt_number);
CREATE OPERATOR brenvo.> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_gt_text);
CREATE OPERATOR brenvo.> (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_gt_number);
CREATE OPERATOR brenvo.> (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_gt_date);
CREATE FUNCTION brenvo.text_ge_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ge_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.>=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_ge_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ge_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.>=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.>= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_ge_number);
CREATE OPERATOR brenvo.>= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_ge_text);
CREATE OPERATOR brenvo.>= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_ge_number);
CREATE OPERATOR brenvo.>= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_ge_date);

-- A value written into a column of another kind converts as Oracle converts it: a number into
-- a date is a day number, a text into a date or a number is read in the session's formats, a
-- date into a text is written in them.
CREATE FUNCTION brenvo.date_of_days(numeric) RETURNS timestamp
  AS 'SELECT timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE CAST (numeric AS timestamp) WITH FUNCTION brenvo.date_of_days(numeric) AS ASSIGNMENT;
CREATE CAST (text AS timestamp) WITH FUNCTION brenvo.to_date(text) AS ASSIGNMENT;
CREATE CAST (text AS numeric) WITH FUNCTION brenvo.to_number(text) AS ASSIGNMENT;
CREATE CAST (timestamp AS text) WITH FUNCTION brenvo.to_char(timestamp) AS ASSIGNMENT;

-- text by character, '' as NULL
CREATE FUNCTION brenvo.substr(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_substr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(text, numeric, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_substr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(numeric, numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text, numeric) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(text, text, numeric, numeric) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_instr' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_lpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(text, numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_lpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(numeric, numeric) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(numeric, numeric, text) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(text, numeric) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(text, numeric, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rpad' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(numeric, numeric) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(numeric, numeric, text) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_trim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_ltrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_ltrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rtrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_rtrim' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(text) RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_length' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(numeric) RETURNS bigint AS 'SELECT brenvo.length(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_replace' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.replace(text, text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_replace' LANGUAGE C IMMUTABLE;
CREATE FUNCTION brenvo.initcap(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_initcap' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.translate(text, text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_translate' LANGUAGE C IMMUTABLE STRICT;
CREATE FUNCTION brenvo.mod(numeric, numeric) RETURNS numeric
  AS 'SELECT CASE WHEN $2 OPERATOR(pg_catalog.=) 0 THEN $1 ELSE pg_catalog.mod($1, $2) END' LANGUAGE sql IMMUTABLE STRICT;

-- A number or a date where a text function or LIKE takes a text turns to text as TO_CHAR
-- writes it (UPPER(CODIGO), CODIGO LIKE '12%'), as Oracle converts it; a text keeps the
-- functions above (and an index on UPPER(column) serves it as before).
CREATE FUNCTION brenvo.upper(numeric) RETURNS text AS 'SELECT pg_catalog.upper(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lower(numeric) RETURNS text AS 'SELECT pg_catalog.lower(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.initcap(numeric) RETURNS text AS 'SELECT brenvo.initcap(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(numeric) RETURNS text AS 'SELECT brenvo.trim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(numeric) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(numeric, text) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(numeric) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(numeric, text) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(numeric, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.replace(numeric, text, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2, $3)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.translate(numeric, text, text) RETURNS text AS 'SELECT brenvo.translate(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.upper(timestamp) RETURNS text AS 'SELECT pg_catalog.upper(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lower(timestamp) RETURNS text AS 'SELECT pg_catalog.lower(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.initcap(timestamp) RETURNS text AS 'SELECT brenvo.initcap(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(timestamp) RETURNS text AS 'SELECT brenvo.trim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(timestamp) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(timestamp, text) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(timestamp) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(timestamp, text) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(timestamp, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.replace(timestamp, text, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2, $3)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.translate(timestamp, text, text) RETURNS text AS 'SELECT brenvo.translate(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text, numeric, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3, $4)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text, numeric, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3, $4)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(timestamp, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(timestamp, numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(timestamp) RETURNS bigint AS 'SELECT brenvo.length(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(timestamp, numeric) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(timestamp, numeric, text) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(timestamp, numeric) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(timestamp, numeric, text) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_like(numeric, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_not_like(numeric, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.!~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_like);
CREATE OPERATOR brenvo.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_not_like);
CREATE FUNCTION brenvo.date_like(timestamp, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_not_like(timestamp, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.!~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = brenvo.date_like);
CREATE OPERATOR brenvo.!~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = brenvo.date_not_like);

-- the stand-in's package routines, run in the server (their SQL functions are made by
-- brenvo.install_routines() in the packages' schemas, once the schemas are there)
CREATE FUNCTION brenvo.call_routine(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_call' LANGUAGE C VOLATILE;
-- the logon and role checks (SYS's routines) with the owner's rights: only the owner reads
-- the hashes they check against
CREATE FUNCTION brenvo.call_as_owner(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_call_as_owner'
  LANGUAGE C VOLATILE SECURITY DEFINER SET search_path = public, brenvo, pg_catalog, pg_temp;
CREATE FUNCTION brenvo.routines() RETURNS TABLE (name text, is_function boolean, params text, result text)
  AS 'MODULE_PATHNAME', 'brenvo_routines' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.install_routines() RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_install_routines'
  LANGUAGE C VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp;
CREATE FUNCTION brenvo.get_var(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_get_var' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_var(text, text) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_var' LANGUAGE C VOLATILE;

-- A row trigger (postgres::createRowTrigger): TG_ARGV[0] is the statement, $1 in it the key,
-- TG_ARGV[1] the key's column; it runs for the old row's key and again for the new row's
-- when that differs.
CREATE FUNCTION brenvo.row_trigger() RETURNS trigger LANGUAGE plpgsql
  SET search_path = public, brenvo, pg_catalog AS $$
DECLARE
  old_key numeric;
  new_key numeric;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    EXECUTE pg_catalog.format('SELECT ($1).%I', TG_ARGV[1]) INTO old_key USING OLD;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    EXECUTE pg_catalog.format('SELECT ($1).%I', TG_ARGV[1]) INTO new_key USING NEW;
  END IF;
  IF old_key IS NOT NULL THEN
    EXECUTE TG_ARGV[0] USING old_key;
  END IF;
  IF new_key IS NOT NULL AND new_key IS DISTINCT FROM old_key THEN
    EXECUTE TG_ARGV[0] USING new_key;
  END IF;
  RETURN NULL;
END
$$;
